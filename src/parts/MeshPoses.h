#pragma once

class MotionTape;
class Scene;

// Where the meshes of a part's scene stand, for the part's motion: the parts move
// and turn their meshes from frame to frame, and those poses live in the scene.
// Nothing without a scene.
void SaveMeshPoses(const Scene* scene, MotionTape& tape);
void RestoreMeshPoses(Scene* scene, MotionTape& tape);
