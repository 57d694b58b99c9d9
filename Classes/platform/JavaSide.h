#pragma once
// What the game needs from the application's Java side: static methods looked up by class, name
// and signature, called with ints and strings. On a phone the JNI library installs a side that
// goes through the Java VM; without one (the desktop program, tests) the desktop side answers.
#include <memory>
#include <string>
#include <vector>

/// One argument of a static Java call: an int or a (UTF-8) string.
struct JavaArg {
    bool isString = false;
    int number = 0;
    std::string text;
    static JavaArg of(int n) { return JavaArg{false, n, {}}; }
    static JavaArg of(std::string s) { return JavaArg{true, 0, std::move(s)}; }
};

class JavaSide {
public:
    virtual ~JavaSide() = default;
    /// False when the method does not exist (nothing is called then).
    virtual bool hasStaticMethod(const std::string& cls, const std::string& method,
                                 const std::string& signature) = 0;
    /// Calls a static method returning void; false when it does not exist.
    virtual bool callStaticVoid(const std::string& cls, const std::string& method,
                                const std::string& signature, const std::vector<JavaArg>& args) = 0;
    /// Calls a static method returning a String; false when it does not exist. A null result is empty.
    virtual bool callStaticString(const std::string& cls, const std::string& method,
                                  const std::string& signature, std::string& result) = 0;

    /// Installs a side (the JNI library at load, tests); null goes back to the desktop side.
    static void install(std::shared_ptr<JavaSide> side);
    /// The side in use (the installed one, else the desktop side), kept alive for the caller even if
    /// another is installed meanwhile. Any thread.
    static std::shared_ptr<JavaSide> acquire();
};
