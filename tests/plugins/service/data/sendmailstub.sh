#!/bin/sh
# Stand-in mail agent of the service library's tests. Appends to the file
# $MAILSTUB_LOG its arguments one per line, then the message it reads on its
# input, then "--end--"; answers $SENDMAILSTUB_ANSWER on its error output and
# exits with $SENDMAILSTUB_EXIT (0 when unset).
log="${MAILSTUB_LOG:?MAILSTUB_LOG not set}"
for a in "$@"; do
  printf '%s\n' "$a" >> "$log"
done
cat >> "$log"
printf -- '--end--\n' >> "$log"
if [ -n "${SENDMAILSTUB_ANSWER:-}" ]; then
  printf '%s\n' "$SENDMAILSTUB_ANSWER" >&2
fi
exit "${SENDMAILSTUB_EXIT:-0}"
