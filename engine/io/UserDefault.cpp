#include "engine/io/UserDefault.h"

namespace eng {
UserDefault* UserDefault::getInstance() {
    static UserDefault* s = new UserDefault();
    return s;
}
void UserDefault::destroyInstance() {}
UserDefault::UserDefault() {}
} // namespace eng
