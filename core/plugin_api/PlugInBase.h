#pragma once
// What every plug-in interface and export shares: the reference-counted
// base, the host's handlers as function pointers with a context pointer,
// and the export attribute.
//
// An interface is pure virtual and carries no identifier; the object behind
// it frees itself on its last Release. The nine common export arguments,
// in order: the place for the returned interface (null on entry, receives
// the interface holding one reference), the host's main window (parent of
// the library's windows), the host's exception handler and its context, the
// host's help handler and its context, the host's application icon, the
// host's title and the help file path (zero-terminated UTF-8 texts). The
// parameter blocks follow (PlugInPrm.h). An exception never leaves a
// module: a library passes what it catches to the host's exception handler.
#include <cstdint>

class QIcon;
class QWidget;
namespace Firebird { class IAttachment; }

#define CORVINA_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// The host's native connection, handed through SetDBHandle.
using TDBHandle = Firebird::IAttachment*;

// An error as it crosses to the host: the exception class as the host's
// translator knows it ("EIBError", "EDatabaseError", "EConvertError",
// "Exception" ...), the message (UTF-8) and, for server errors, the codes.
struct TPlugInError {
  const char* ClassName;
  const char* Message;
  std::int32_t SQLCode;
  std::int32_t IBErrorCode;
};
using TPlugInExceptionProc = void (*)(void* data, const TPlugInError* error);
// Help on a context number, or on a topic text ("<file>::/Page.htm#a>main")
// when topic is not null.
using TPlugInHelpProc = void (*)(void* data, std::int32_t helpContext, const char* topic);

// The reference-counted base of every interface.
class IPlugInUnknown {
public:
  virtual std::int32_t AddRef() = 0;
  virtual std::int32_t Release() = 0;

protected:
  ~IPlugInUnknown() = default;
};

// The reference counting of an object behind an interface: starts with no
// reference, frees itself on the last Release.
template <class Intf>
class TPlugInIntfObj : public Intf {
public:
  std::int32_t AddRef() override { return ++FRefCount; }
  std::int32_t Release() override {
    const std::int32_t count = --FRefCount;
    if (count == 0) delete this;
    return count;
  }

protected:
  virtual ~TPlugInIntfObj() = default;

private:
  std::int32_t FRefCount = 0;
};

// The host's hold of one interface: releases it when it goes.
template <class Intf>
class TIntfPtr {
public:
  TIntfPtr() = default;
  ~TIntfPtr() { Reset(); }
  TIntfPtr(const TIntfPtr&) = delete;
  TIntfPtr& operator=(const TIntfPtr&) = delete;

  Intf* Get() const { return FIntf; }
  Intf* operator->() const { return FIntf; }
  explicit operator bool() const { return FIntf != nullptr; }
  // The place an export fills; any interface held is released first.
  Intf** Out() {
    Reset();
    return &FIntf;
  }
  void Reset() {
    if (FIntf) FIntf->Release();
    FIntf = nullptr;
  }
  // Lets go of the interface without releasing it (its library is gone).
  void Detach() { FIntf = nullptr; }

private:
  Intf* FIntf = nullptr;
};
