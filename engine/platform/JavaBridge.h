#pragma once
// The engine's door to the Java runtime of a phone: open a class by name, call static and instance
// methods with boxed arguments, create Java objects, and implement a Java interface with a native
// object. Game code that talks to Java plug-ins is written against this interface only; the phone
// backend installs a JNI implementation, tests install a recording fake, and the desktop has none.
//
// Boxing: the alternative held by a JavaValue is the Java type the argument takes — an int32_t
// arrives as `int`, a float as `float`, a std::string as `java.lang.String`, a JavaObjectRef as the
// object itself, a proxy as an object implementing its interface, an empty value as `null`.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A Java object or class handle. What it holds is the bridge's business (a global reference on the
// phone, a record id in a fake); game code only passes it back to the bridge.
class JavaObject {
public:
  virtual ~JavaObject() = default;
};
using JavaObjectRef = std::shared_ptr<JavaObject>;

class JavaProxy;
using JavaProxyRef = std::shared_ptr<JavaProxy>;

using JavaValue =
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaObjectRef, JavaProxyRef>;
using JavaArgs = std::vector<JavaValue>;

// Raised by the bridge when the Java side throws (or a class or method is missing). Game code lets
// it propagate: a plug-in that fails is a bug to see, not a condition to hide.
class JavaException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A native implementation of a Java interface. Java may call it on any thread of its own, so an
// implementation must hand anything that touches game state over to the main thread.
class JavaProxy {
public:
  explicit JavaProxy(std::string javaInterface) : m_javaInterface(std::move(javaInterface)) {}
  virtual ~JavaProxy() = default;
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  // Fully qualified name of the interface ("com.example.Listener").
  const std::string& javaInterface() const { return m_javaInterface; }

  // A call of interface method `method` from Java. Unknown methods return an empty value.
  virtual JavaValue Invoke(const std::string& method, const JavaArgs& args) = 0;

private:
  std::string m_javaInterface;
};

class JavaBridge {
public:
  virtual ~JavaBridge() = default;

  // Handle on a class ("java.util.HashMap"). Throws JavaException when there is no such class.
  virtual JavaObjectRef FindClass(const std::string& className) = 0;
  virtual JavaValue CallStatic(const JavaObjectRef& javaClass, const std::string& method, const JavaArgs& args) = 0;
  virtual JavaValue Call(const JavaObjectRef& object, const std::string& method, const JavaArgs& args) = 0;
  // `new className(args...)`.
  virtual JavaObjectRef NewObject(const std::string& className, const JavaArgs& args) = 0;

  // The installed bridge, or null where there is no Java runtime. Installed once by the phone
  // backend before the game starts (tests install and remove fakes between cases); calls into it
  // are made from the main thread.
  static JavaBridge* Current();
  static void Install(std::shared_ptr<JavaBridge> bridge);
};

// Readers for results: the value as T, or `fallback` when it holds something else.
std::string JavaString(const JavaValue& v, const std::string& fallback = {});
bool JavaBool(const JavaValue& v, bool fallback = false);
int32_t JavaInt(const JavaValue& v, int32_t fallback = 0);
JavaObjectRef JavaObjectOf(const JavaValue& v);

}  // namespace engine
