#include "parts/CubeChoreography.h"

#include "scene/Mesh.h"

void StepCubeChoreography(Mesh& mesh, float a) {
    Vector3& position = *mesh.position;
    // Sinks ever faster...
    if (a < 33) {
        position.y -= a / 70;
    }
    // ...jumps left...
    if (a > 33 && a < 33.1f) {
        position.x -= 2;
    }
    // ...turns about its vertical axis while rising...
    if (a > 33.1f && a < 53) {
        mesh.SetRotation(0, -6 * a, 0);
        position.y += a / 100;
    }
    // ...jumps right, drops...
    if (a > 53 && a < 53.1f) {
        position.x += 15;
    }
    if (a > 53.1f && a < 53.2f) {
        position.y -= 60;
    }
    // ...and drifts left ever faster until the end.
    if (a > 53.2f) {
        position.x -= a / 150;
    }
}
