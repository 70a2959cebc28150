/*
 * Keeps the single table that ties each setting's text key to its member of Settings and to the
 * kind of value it accepts. Loaders walk it through settingFields(), while findSettingField()
 * resolves a key read from a file line or a --set argument. A row holds a pointer to member, not
 * an address, so the same table serves any Settings object.
 */
#include "platform/settings/Settings.h"

namespace bc {

namespace {

using K = SettingKind;

// The environment and flag names are derived from the key, so changing a key changes all three
// spellings. Row order shows too: traced entries follow it.
const SettingField kFields[] = {
    {"ad_server_base_url", &Settings::adServerBaseUrl, K::Address},
    {"analytics_server_base_url", &Settings::analyticsServerBaseUrl, K::Address},
    {"house_ad_pages_base_url", &Settings::houseAdPagesBaseUrl, K::Address},
    {"house_ads_policy_base_url", &Settings::houseAdsPolicyBaseUrl, K::Address},
    {"store_page_url", &Settings::storePageUrl, K::Address},
    {"store_app_url", &Settings::storeAppUrl, K::Address},
    {"privacy_policy_url", &Settings::privacyPolicyUrl, K::Address},
    {"persistent_data_path", &Settings::persistentDataPath, K::Path},
    {"assets_path", &Settings::assetsPath, K::Path},
    {"admob_app_id", &Settings::admobAppId, K::Text},
    {"admob_banner_id", &Settings::admobBannerId, K::Text},
    {"admob_interstitial_id", &Settings::admobInterstitialId, K::Text},
    {"admob_rewarded_id", &Settings::admobRewardedId, K::Text},
    {"facebook_banner_id", &Settings::facebookBannerId, K::Text},
    {"facebook_interstitial_id", &Settings::facebookInterstitialId, K::Text},
    {"facebook_rewarded_id", &Settings::facebookRewardedId, K::Text},
    {"ludora_game_id", &Settings::ludoraGameId, K::Text},
    {"admob_native_id", &Settings::admobNativeId, K::Text},
    {"ad_server_app_id", &Settings::adServerAppId, K::Text},
    {"admob_policy_url", &Settings::admobPolicyUrl, K::Address},
    {"facebook_policy_url", &Settings::facebookPolicyUrl, K::Address},
    {"ludora_policy_url", &Settings::ludoraPolicyUrl, K::Address},
    {"admob_sandbox", &Settings::admobSandbox, K::Text},
    {"facebook_sandbox", &Settings::facebookSandbox, K::Text},
    {"ludora_sandbox", &Settings::ludoraSandbox, K::Text},
    {"camera_device", &Settings::cameraDevice, K::Path},
    {"photo", &Settings::photo, K::Path},
    {"device_id_key", &Settings::deviceIdKey, K::Text},
};

}  // namespace

// The rows have static storage, so callers may keep pointers to them, as traceSettings does.
std::span<const SettingField> settingFields() {
    return kFields;
}

// The match is exact, case included.
const SettingField* findSettingField(std::string_view key) {
    for (const SettingField& field : kFields) {
        if (field.key == key) return &field;
    }
    return nullptr;
}

}  // namespace bc
