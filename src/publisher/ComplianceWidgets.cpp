/*
 * Connects small interface widgets to the platform side through ADSS. On being enabled, the e-mail
 * and link widgets send a query with their object's name and a callback name; the text setters
 * then show the value they are given, or hide the whole object on "-1". Link widgets also attach
 * their click action to the button beside them.
 */
#include "publisher/ComplianceWidgets.h"

#include "platform/log/Log.h"
#include "publisher/ADSS.h"

namespace mecha {

void ComplianceWidget::query(const char* method, const char* callback) {
    ADSS::Ins().QueryNative(method, object().name(), callback, TestValue);
}

// True tells the caller that the object is now off and that it must stop; otherwise "-1" would be
// written into the label as if it were a real value.
bool ComplianceWidget::hideOn(const std::string& value) {
    if (value != "-1") return false;
    logLine("隐藏" + object().name());
    object().setActive(false);
    return true;
}

// ------------------------------------------------------------------ GameName

void GameName::Reset() {
    logLine("游戏名字修改");
    // Looks only on this object and keeps a text that is already set; the e-mail widget searches
    // its children too.
    if (!EmailNum) EmailNum = object().refTo<ui::Text>();
}

void GameName::awake() {
    if (!EmailNum) EmailNum = object().refTo<ui::Text>();
}

void GameName::SetEmail(const std::string& objectName, const std::string& callback, const std::string& value) {
    ADSS::Ins().QueryNative("SetGameName", objectName, callback, value);
}

void GameName::setEmail(const std::string& value) {
    if (hideOn(value)) return;
    if (auto* t = EmailNum.get()) t->text = value;
}

// ------------------------------------------------------------------ EmailManager

namespace {
Ref<ui::Text> firstText(SceneObject& o) {
    // Inactive children are searched as well, so a label that is switched off at this moment is
    // still found. Without any label the reference stays empty and setEmail skips the text.
    if (auto* t = o.getInChildren<ui::Text>(/*includeInactive=*/true)) return t->object().refTo<ui::Text>();
    return {};
}
}  // namespace

void EmailManager::Reset() {
    logLine("邮箱检测器已就绪");
    if (!EmailNum) EmailNum = firstText(object());
}

void EmailManager::awake() {
    if (!EmailNum) EmailNum = firstText(object());
}

void EmailManager::onEnable() {
    SetEmail(object().name(), "setEmail", TestValue);
    // Repeated at every enabling, so the address shows as plain text and the button does not react
    // to taps.
    if (auto* b = object().get<ui::Button>()) b->interactable = false;
}

void EmailManager::SetEmail(const std::string& objectName, const std::string& callback, const std::string& value) {
    ADSS::Ins().QueryNative("SetEmail", objectName, callback, value);
}

void EmailManager::setEmail(const std::string& value) {
    if (hideOn(value)) return;
    if (auto* t = EmailNum.get()) t->text = "客服邮箱：" + value + MailDomain;
}

// ------------------------------------------------------------------ link widgets

void LinkWidget::activated(const char* method, const char* callback, void (*click)()) {
    ADSS::Ins().QueryNative(method, object().name(), callback, TestValue);
    // The query above is sent at every enabling, but the listener is added only at the first.
    // Without this flag, a widget enabled three times would run its action three times per tap.
    if (FirstEnable) return;
    FirstEnable = true;
    if (auto* b = object().get<ui::Button>()) b->addListener(click);
}

void PolicyManager::onEnable() { activated("SetPolicy", "setPolicy", &PolicyManager::Policy); }
void PolicyManager::SetPolicy(const std::string& objectName, const std::string& callback, const std::string& value) {
    ADSS::Ins().QueryNative("SetPolicy", objectName, callback, value);
}
void PolicyManager::Policy() { ADSS::Ins().Policy(); }

void MoreGameManager::onEnable() { activated("SetMoreGame", "setMoreGame", &MoreGameManager::MoreGame); }
void MoreGameManager::SetMoreGame(const std::string& objectName, const std::string& callback,
                                  const std::string& value) {
    ADSS::Ins().QueryNative("SetMoreGame", objectName, callback, value);
}
void MoreGameManager::MoreGame() { ADSS::Ins().MoreGame(); }

void HWZhuXiao::onEnable() {
    // The lambda captures nothing, which lets it convert to the plain function pointer that
    // activated expects.
    activated("SetZhuXiao", "setZhuXiao", [] { ADSS::Ins().CleanPackageData(); });
}
void HWZhuXiao::SetZhuXiao(const std::string& objectName, const std::string& callback, const std::string& value) {
    ADSS::Ins().QueryNative("SetZhuXiao", objectName, callback, value);
}

}  // namespace mecha
