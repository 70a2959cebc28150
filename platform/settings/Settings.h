#pragma once
// The build settings: server addresses, store links, privacy-policy address,
// folders and ad ids, each default written once beside its member. Values the
// project does not know yet are placeholders on the reserved .example domain.
//
// Adding a setting: a member here and its line in settingFields() (Settings.cpp).

#include <span>
#include <string>
#include <string_view>

namespace bc {

struct Settings {
    // Empty: the host starts the project's sandbox ad server on loopback and
    // uses its address, so the app runs whole with no outside network.
    std::string adServerBaseUrl = "";
    std::string analyticsServerBaseUrl = "https://analytics.bailacaras.example";
    std::string houseAdPagesBaseUrl = "https://pages.bailacaras.example";
    // Where the house network's privacy-policy page lives (publi/politica/privacidad.html).
    std::string houseAdsPolicyBaseUrl = "https://zenkaro.example";
    // The store page link that share-app copies to the clipboard.
    std::string storePageUrl =
        "https://play.google.com/store/apps/details?id=com.example.bailacaras";
    // The store app address that rate-us opens.
    std::string storeAppUrl = "market://details?id=com.example.bailacaras";
    std::string privacyPolicyUrl = "https://bailacaras.example/privacy";
    // Empty: the platform's default folder ($XDG_DATA_HOME/bailacaras ...).
    std::string persistentDataPath = "";
    // Empty: the host's own assets folder.
    std::string assetsPath = "";

    // Google's published test application and ad units until real ones are set.
    std::string admobAppId = "ca-pub-00000000000";
    std::string admobBannerId = "ca-app-pub-3940256099942544/6300978111";
    std::string admobInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    std::string admobRewardedId = "ca-app-pub-3940256099942544/5224354917";
    std::string facebookBannerId = "00000000000000000_0000000000000000000";
    std::string facebookInterstitialId = "00000000000000000_0000000000000000000";
    std::string facebookRewardedId = "00000000000000000_0000000000000000000";
    std::string ludoraGameId = "0000000";
    std::string admobNativeId = "ca-app-pub-3940256099942544/2247696110";
    // The app's number on the ad server (PubliController.idApp), a whole number.
    std::string adServerAppId = "0";
    // Each network's privacy-policy page, shown by the consent popup.
    std::string admobPolicyUrl = "https://bailacaras.example/privacy/admob";
    std::string facebookPolicyUrl = "https://bailacaras.example/privacy/audience-network";
    std::string ludoraPolicyUrl = "https://bailacaras.example/privacy/ludora-ads";
    // How the sandbox ad networks behave ("fill=0.5 latency=0.2"; see AdBehaviour.h).
    std::string admobSandbox = "";
    std::string facebookSandbox = "";
    std::string ludoraSandbox = "";

    // The desktop camera: a video4linux2 device.
    std::string cameraDevice = "/dev/video0";
    // The desktop gallery's first pick (--photo=PATH); empty: a dropped file or a dialog.
    std::string photo = "";
    // The key the desktop derives its device id with from the machine's id:
    // another key gives the same machine another id.
    std::string deviceIdKey = "bailacaras-device-id-1";
};

// What a value must look like: any text, an address ("scheme:..." or empty), a path.
enum class SettingKind { Text, Address, Path };

struct SettingField {
    std::string_view key;  // snake_case, as in the settings file
    std::string Settings::*member;
    SettingKind kind;
};

// Every setting, in the order of the struct.
std::span<const SettingField> settingFields();
const SettingField* findSettingField(std::string_view key);

}  // namespace bc
