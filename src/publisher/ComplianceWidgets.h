#pragma once
// Compliance widgets: menu items whose content or very presence the publisher
// decides at run time (the game's registered name, the customer-service mail,
// the privacy policy, the publisher's other games, account cancellation). At
// each activation a widget asks the native host, through the advert bridge,
// with three texts: its own object's name, its callback's name and TestValue.
// The host answers, if ever, with that callback: "-1" hides the widget until
// the scene activates it again; any other text is shown (the two text widgets)
// or ignored (the three link widgets). Off the device nothing answers and the
// widget stays as the scene made it.
#include <string>

#include "platform/scene/Registry.h"
#include "platform/ui/Widgets.h"

namespace mecha {

// The pattern every widget follows; Derived names its native method and callback.
class ComplianceWidget : public Component {
public:
    std::string TestValue = "-1";

protected:
    // Makes the query `method` with the widget's three texts.
    void query(const char* method, const char* callback);
    // "-1": log "隐藏" + the object's name and switch the object off. True when hidden.
    bool hideOn(const std::string& value);
};

// The game's registered name, written into EmailNum as the host gives it.
class GameName final : public ComplianceWidget {
public:
    Ref<ui::Text> EmailNum;

    void Reset();  // the authoring default: the label on this object
    void awake() override;
    void onEnable() override { SetEmail(object().name(), "setEmail", TestValue); }
    void SetEmail(const std::string& objectName, const std::string& callback, const std::string& value);
    void setEmail(const std::string& value);

    static void describe(Fields<GameName>& f) {
        f.field("EmailNum", &GameName::EmailNum).field<std::string>("TestValue", &GameName::TestValue).action("setEmail", &GameName::setEmail);
    }
};

// The customer-service contact line: "客服邮箱：" + the account + MailDomain.
// The line is never a button: its button, if any, is disabled at each activation.
class EmailManager final : public ComplianceWidget {
public:
    Ref<ui::Text> EmailNum;
    // The at-sign and the publisher's mail domain, "@publisher.example": the
    // publisher's setting, kept in the scene with its service hosts.
    std::string MailDomain;

    void Reset();  // the authoring default: the first label on this object or below
    void awake() override;
    void onEnable() override;
    void SetEmail(const std::string& objectName, const std::string& callback, const std::string& value);
    void setEmail(const std::string& value);

    static void describe(Fields<EmailManager>& f) {
        f.field("EmailNum", &EmailManager::EmailNum)
            .field<std::string>("TestValue", &EmailManager::TestValue)
            .field("MailDomain", &EmailManager::MailDomain)
            .action("setEmail", &EmailManager::setEmail);
    }
};

// Link widgets: shown or hidden by the host; on the first activation their
// button gets its click action, once (FirstEnable guards it).
class LinkWidget : public ComplianceWidget {
public:
    bool FirstEnable = false;

protected:
    void activated(const char* method, const char* callback, void (*click)());
};

class PolicyManager final : public LinkWidget {
public:
    void onEnable() override;
    void SetPolicy(const std::string& objectName, const std::string& callback, const std::string& value);
    void setPolicy(const std::string& value) { hideOn(value); }
    static void Policy();

    static void describe(Fields<PolicyManager>& f) {
        f.field<std::string>("TestValue", &PolicyManager::TestValue)
            .field<bool>("FirstEnable", &PolicyManager::FirstEnable)
            .action("setPolicy", &PolicyManager::setPolicy);
    }
};

class MoreGameManager final : public LinkWidget {
public:
    void onEnable() override;
    void SetMoreGame(const std::string& objectName, const std::string& callback, const std::string& value);
    void setMoreGame(const std::string& value) { hideOn(value); }
    static void MoreGame();

    static void describe(Fields<MoreGameManager>& f) {
        f.field<std::string>("TestValue", &MoreGameManager::TestValue)
            .field<bool>("FirstEnable", &MoreGameManager::FirstEnable)
            .action("setMoreGame", &MoreGameManager::setMoreGame);
    }
};

// Account cancellation: its click asks the publisher to clear the app's data.
class HWZhuXiao final : public LinkWidget {
public:
    void onEnable() override;
    void SetZhuXiao(const std::string& objectName, const std::string& callback, const std::string& value);
    void setZhuXiao(const std::string& value) { hideOn(value); }

    static void describe(Fields<HWZhuXiao>& f) {
        f.field<std::string>("TestValue", &HWZhuXiao::TestValue)
            .field<bool>("FirstEnable", &HWZhuXiao::FirstEnable)
            .action("setZhuXiao", &HWZhuXiao::setZhuXiao);
    }
};

}  // namespace mecha
