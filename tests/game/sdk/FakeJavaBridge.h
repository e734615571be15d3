/*
 * Takes the place of the Java side, so that tests can run the Android plug-in code without a
 * virtual machine. Static and instance calls both go through Record, which formats the arguments,
 * picks a result and adds the line, while class lookups and constructions write their own. Objects
 * are mere numbered handles, so the number returned by one call identifies the receiver of later
 * ones. The scoped wrapper at the end ties the installed bridge to one test.
 */
#pragma once
// A recording Java bridge: every call is written down as one line with the Java type each argument
// arrives as, and results come from small tables the test fills.
//
//   FindClass com.tanquil.tqpluginsdk.TQPluginSDK -> #1
//   static #1.InitAds(String:"cfg", float:0.5, proxy:com.tanquil.tqpluginsdk.TQADSListener) -> #2
//   #2.Create(String:"banner")
//   new java.util.HashMap(int:2) -> #3
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"

namespace rrtest {

class FakeJavaObject : public engine::JavaObject {
public:
  FakeJavaObject(int objectId, std::string cls) : id(objectId), className(std::move(cls)) {}
  int id;
  // For objects made by Record this holds the method name, such as "InitAds", and not a Java
  // class.
  std::string className;
};

class FakeJavaBridge : public engine::JavaBridge {
public:
  std::vector<std::string> calls;
  // Results by method name; methods listed in `objectResults` return a fresh object.
  std::map<std::string, engine::JavaValue> results;
  std::vector<std::string> objectResults{"InitAds", "InitAnalysis", "InitOtherSDK"};
  std::vector<std::string> missingClasses;
  std::vector<engine::JavaProxyRef> proxies;  // every proxy handed to Java, in order

  // The check comes before Make, so a failed lookup throws without using a number or leaving a
  // line. Each successful lookup makes a new object, even for a class found before.
  engine::JavaObjectRef FindClass(const std::string& className) override {
    for (auto& m : missingClasses)
      if (m == className) throw engine::JavaException("ClassNotFoundException: " + className);
    auto o = Make(className);
    calls.push_back("FindClass " + className + " -> #" + std::to_string(o->id));
    return o;
  }
  engine::JavaValue CallStatic(const engine::JavaObjectRef& cls, const std::string& method,
                               const engine::JavaArgs& args) override {
    return Record("static " + Name(cls) + "." + method, method, args);
  }
  engine::JavaValue Call(const engine::JavaObjectRef& obj, const std::string& method,
                         const engine::JavaArgs& args) override {
    return Record(Name(obj) + "." + method, method, args);
  }
  engine::JavaObjectRef NewObject(const std::string& className, const engine::JavaArgs& args) override {
    auto o = Make(className);
    calls.push_back("new " + className + "(" + Format(args) + ") -> #" + std::to_string(o->id));
    return o;
  }

  // The calls whose text contains `fragment`, in order.
  std::vector<std::string> CallsWith(const std::string& fragment) const {
    // The fragment may match anywhere in the line, arguments and result included, so ".Create" is
    // a narrower search than "Create".
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.find(fragment) != std::string::npos) out.push_back(c);
    return out;
  }

  static std::string Format(const engine::JavaArgs& args) {
    std::string s;
    for (size_t i = 0; i < args.size(); ++i) {
      if (i) s += ", ";
      s += FormatOne(args[i]);
    }
    return s;
  }
  // The type prefix keeps equal values apart: an int 2 gives int:2 and a float 2 gives float:2,
  // since the stream prints no decimals for whole numbers.
  static std::string FormatOne(const engine::JavaValue& v) {
    std::ostringstream o;
    if (std::holds_alternative<std::monostate>(v)) o << "null";
    else if (auto* b = std::get_if<bool>(&v)) o << "boolean:" << (*b ? "true" : "false");
    else if (auto* i = std::get_if<int32_t>(&v)) o << "int:" << *i;
    else if (auto* l = std::get_if<int64_t>(&v)) o << "long:" << *l;
    else if (auto* f = std::get_if<float>(&v)) o << "float:" << *f;
    else if (auto* d = std::get_if<double>(&v)) o << "double:" << *d;
    else if (auto* s = std::get_if<std::string>(&v)) o << "String:\"" << *s << "\"";
    else if (auto* r = std::get_if<engine::JavaObjectRef>(&v)) o << Name(*r);
    else if (auto* p = std::get_if<engine::JavaProxyRef>(&v)) o << "proxy:" << (*p ? (*p)->javaInterface() : "null");
    return o.str();
  }

private:
  std::shared_ptr<FakeJavaObject> Make(const std::string& cls) {
    return std::make_shared<FakeJavaObject>(++m_nextId, cls);
  }
  // The cast gives null both for an empty reference and for an object of another class, so both
  // print as null.
  static std::string Name(const engine::JavaObjectRef& o) {
    auto* f = dynamic_cast<FakeJavaObject*>(o.get());
    return f ? "#" + std::to_string(f->id) : std::string("null");
  }
  engine::JavaValue Record(const std::string& head, const std::string& method, const engine::JavaArgs& args) {
    for (auto& a : args)
      if (auto* p = std::get_if<engine::JavaProxyRef>(&a)) proxies.push_back(*p);
    std::string line = head + "(" + Format(args) + ")";
    engine::JavaValue result;
    for (auto& m : objectResults)
      if (m == method) result = engine::JavaObjectRef(Make(method));
    // An entry in results wins over objectResults, though the object made above has already used
    // up a number. A result that is still monostate gets no arrow, so a null return looks like a
    // void call.
    if (auto it = results.find(method); it != results.end()) result = it->second;
    if (!std::holds_alternative<std::monostate>(result)) line += " -> " + FormatOne(result);
    calls.push_back(line);
    return result;
  }
  // Classes, returned objects and constructed objects share this counter. The first is #1 because
  // Make increments before use.
  int m_nextId = 0;
};

// Installs a fresh fake for the lifetime of a test and removes it afterwards.
struct ScopedFakeJavaBridge {
  std::shared_ptr<FakeJavaBridge> bridge = std::make_shared<FakeJavaBridge>();
  // The member initialiser has already made the bridge when this body runs. The destructor
  // installs null, not whatever was there before, so an outer scope's bridge does not come back.
  ScopedFakeJavaBridge() { engine::JavaBridge::Install(bridge); }
  ~ScopedFakeJavaBridge() { engine::JavaBridge::Install(nullptr); }
  FakeJavaBridge* operator->() const { return bridge.get(); }
};

}  // namespace rrtest
