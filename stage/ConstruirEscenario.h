#pragma once
// The dance scene's stage, as one part: the main camera with the scene's
// audio listener, the dance's background (Christmas dressing for 5 to 8: a
// tree, lights and falling snow), a mirror ball hanging over the stage (a star
// at Christmas) turned to the camera, three dancers with their faces tagged
// "Foto" dancing the dance's choreography, the frame tagged "Marco" over
// everything, and the stage manager that dresses them from the stored choice
// and starts the music when the scene wakes. All of it is drawn by the camera,
// so it is what a recording of the camera shows.

namespace bc {

class Engine;
class GestorBailarines;

// Dance n, 1 to 8; any other number stages dance 1 ("1 Ritmo de la noche").
GestorBailarines& construirEscenario(Engine& engine, int n);

}  // namespace bc
