#pragma once
// An outside result on its way into the game (above all a purchase reported by the Java side),
// posted to CommonMsgHandler and handed to the scenes on the next frame.
#include <string>

class BaseHttpObject {
public:
    /// A successful purchase: index is the product type, amount its coins (0 for gift products).
    static constexpr int CODE_PAY_SUCCESS = 10011;

    BaseHttpObject() = default;
    BaseHttpObject(int code, int status, int index, int amount)
        : code(code), status(status), index(index), amount(amount) {}
    virtual ~BaseHttpObject() = default;

    int code = 0;
    int status = 0;   ///< 0 = success
    std::string data; ///< empty in every event the game creates
    int index = 0;
    int amount = 0;
    /// Set by the bridge when it has just honoured this event's order; only then are goods granted.
    bool credited = false;
};
