#!/bin/sh
# Stand-in mail program of the service library's tests. Appends to the file
# $MAILSTUB_LOG its arguments one per line, then the content of the message
# file named by TEXT="..." in an argument (between "<<TEXT" and "TEXT>>"),
# then "--end--"; exits with $MAILSTUB_EXIT (0 when unset), or only for the
# address $MAILSTUB_FAIL_TO when that is set. Sleeps $MAILSTUB_SLEEP seconds
# first when that is set (a slow mail program).
[ -n "$MAILSTUB_SLEEP" ] && sleep "$MAILSTUB_SLEEP"
log="${MAILSTUB_LOG:?MAILSTUB_LOG not set}"
code=0
for a in "$@"; do
  printf '%s\n' "$a" >> "$log"
done
for a in "$@"; do
  case "$a" in
    *'TEXT="'*)
      f=${a#*TEXT=\"}
      f=${f%%\"*}
      printf '<<TEXT\n' >> "$log"
      cat "$f" >> "$log"
      printf '\nTEXT>>\n' >> "$log"
      ;;
  esac
  case "$a" in
    *"${MAILSTUB_FAIL_TO:-@}"*) code=${MAILSTUB_EXIT:-0} ;;
  esac
done
printf -- '--end--\n' >> "$log"
exit "$code"
