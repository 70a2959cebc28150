/*
 * Names the General MIDI numbers in two separate spaces, instrument programs and, in the nested
 * namespace, percussion keys. The same number can occur in both: 38 is SynthBass as a program and
 * Snare as a key, so the two sets must not be mixed.
 */
#pragma once
// General MIDI names for the programs and drum keys the songs use (programs 0-based).

namespace bc::music::gm {

// Printed General MIDI lists count programs from 1, so subtract one when adding an entry: the
// grand piano is listed as 1 and is 0 here.
inline constexpr int AcousticGrandPiano = 0;
inline constexpr int BrightPiano = 1;
inline constexpr int ElectricPiano = 4;
inline constexpr int Celesta = 8;
inline constexpr int Glockenspiel = 9;
inline constexpr int MusicBox = 10;
inline constexpr int Vibraphone = 11;
inline constexpr int Marimba = 12;
inline constexpr int TubularBells = 14;
inline constexpr int NylonGuitar = 24;
inline constexpr int CleanGuitar = 27;
inline constexpr int OverdrivenGuitar = 29;
inline constexpr int DistortionGuitar = 30;
inline constexpr int AcousticBass = 32;
inline constexpr int FingeredBass = 33;
inline constexpr int PickedBass = 34;
inline constexpr int SynthBass = 38;
inline constexpr int Violin = 40;
inline constexpr int PizzicatoStrings = 45;
inline constexpr int Harp = 46;
inline constexpr int StringEnsemble = 48;
inline constexpr int SlowStrings = 49;
inline constexpr int ChoirAahs = 52;
inline constexpr int Trumpet = 56;
inline constexpr int Trombone = 57;
inline constexpr int BrassSection = 61;
inline constexpr int SynthBrass = 62;
inline constexpr int AltoSax = 65;
inline constexpr int Flute = 73;
inline constexpr int Whistle = 78;
inline constexpr int SawLead = 81;
inline constexpr int WarmPad = 89;

namespace drum {
// Drum keys are note numbers and keep their printed values, with no shift by one.
inline constexpr int Kick = 36;
inline constexpr int SideStick = 37;
inline constexpr int Snare = 38;
inline constexpr int Clap = 39;
// The toms are not consecutive: one key above this one is the closed hat, so a fill must name its
// toms instead of counting up.
inline constexpr int LowFloorTom = 41;
inline constexpr int ClosedHat = 42;
inline constexpr int HighFloorTom = 43;
inline constexpr int PedalHat = 44;
inline constexpr int LowTom = 45;
inline constexpr int OpenHat = 46;
inline constexpr int MidTom = 47;
inline constexpr int HighMidTom = 48;
inline constexpr int Crash = 49;
inline constexpr int HighTom = 50;
inline constexpr int Ride = 51;
inline constexpr int Tambourine = 54;
inline constexpr int Splash = 55;
inline constexpr int Cowbell = 56;
inline constexpr int Crash2 = 57;
inline constexpr int HighBongo = 60;
inline constexpr int LowBongo = 61;
inline constexpr int Cabasa = 69;
inline constexpr int Maracas = 70;
inline constexpr int ShortWhistle = 71;
inline constexpr int LongWhistle = 72;
inline constexpr int OpenTriangle = 81;
// From here on the keys lie above 81, the top of the General MIDI level 1 drum map, so the sound
// bank must supply them.
inline constexpr int Shaker = 82;
inline constexpr int JingleBell = 83;  // the sleigh bells
inline constexpr int BellTree = 84;
}  // namespace drum

}  // namespace bc::music::gm
