#pragma once
// The payment kit's front (least form: its debugging switch, logged).
namespace Vantor::Pay {

class QuilletPay {
public:
    static QuilletPay& Instance();
    void SetDebug(bool on);
    bool IsDebug() const { return debug_; }

private:
    bool debug_ = false;
};

}  // namespace Vantor::Pay
