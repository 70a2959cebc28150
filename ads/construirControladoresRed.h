#pragma once
// The network controllers of the start-up scene: one persistent object each
// for AdMob, Audience Network and the vendor's network, then the object
// reserved for the house-ad controller, put into the mediation controller's
// `controladoresRedes` in that order (the table's order) before its
// configuration can arrive. Ids, the game id and the app's number on the ad
// server come from the settings. The mediation controller's object also gets
// the component that logs the mediation report when the app ends.

namespace bc {

class Engine;
class GameObject;
class PubliController;

// `nuestra`: the house-ad controller's object, for its place in the table; null
// keeps the place with a stand-in that never serves (named for the consent
// popup's link).
void construirControladoresRed(Engine& engine, PubliController& publi,
                               GameObject* nuestra = nullptr);

}  // namespace bc
