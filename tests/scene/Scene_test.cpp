/*
 * Checks the lists behind the scene model, which run in opposite directions: a Scene puts each new
 * mesh, light or camera at the head, while a SceneList appends scenes at the tail and sums their
 * counts. The tests read the public links and counters directly. The last one fills two scenes and
 * leaves the release of everything in them to the list's destructor.
 */
#include <gtest/gtest.h>

#include "scene/Scene.h"
#include "scene/SceneList.h"

namespace {

TEST(Scene, ListsPushAtTheFront) {
    Scene scene;
    Mesh* m1 = new Mesh("M1");
    Mesh* m2 = new Mesh("M2");
    scene.AddMesh(m1);
    scene.AddMesh(m2);
    ASSERT_EQ(scene.meshes, m2);
    ASSERT_EQ(m2->next, m1);
    EXPECT_EQ(m1->next, nullptr);

    Camera* c1 = new Camera("C1");
    Camera* c2 = new Camera("C2");
    scene.AddCamera(c1);
    scene.AddCamera(c2);
    EXPECT_EQ(scene.cameras, c2);
    EXPECT_EQ(c2->next, c1);
}

TEST(Scene, OnlyEnabledLightsAreCounted) {
    Scene scene;
    Light* off = new Light("off");
    off->enabled = false;
    // The disabled light still joins the list, at its head and in front of "on", but leaves
    // lightCount at 1. The count is therefore not the length of the list.
    scene.AddLight(new Light("on"));
    scene.AddLight(off);
    EXPECT_EQ(scene.lightCount, 1);
    EXPECT_EQ(scene.lights, off);
    EXPECT_STREQ(scene.lights->next->name, "on");
}

TEST(Scene, DefaultsOfTheModel) {
    Scene scene;
    EXPECT_TRUE(scene.enabled);
    EXPECT_EQ(scene.ambient, nullptr);
    Light light("l");
    EXPECT_TRUE(light.enabled);
    EXPECT_FALSE(light.spot);
    EXPECT_EQ(light.direction, nullptr);
    ASSERT_NE(light.position, nullptr);
    ASSERT_NE(light.color, nullptr);
    Material material;
    EXPECT_FALSE(material.textured);
    EXPECT_EQ(material.pixels, nullptr);
}

TEST(SceneList, AppendsAtTheTailAndSumsCountsWithWrap) {
    SceneList list;
    Scene* a = new Scene();
    Scene* b = new Scene();
    // The counts are set by hand, with no lights or materials behind them, so the sums come from
    // these fields and not from walking the lists.
    a->lightCount = 200;
    a->textureCount = 3;
    b->lightCount = 100;
    b->textureCount = 4;
    b->next = a; // a stale link is dropped when appending
    // In an empty list the scene becomes both first and last; the next one moves only last and is
    // reached through a->next.
    list.AddScene(a);
    EXPECT_EQ(list.first, a);
    EXPECT_EQ(list.last, a);
    list.AddScene(b);
    EXPECT_EQ(list.first, a);
    EXPECT_EQ(list.last, b);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(list.lightCount, 44); // 300 mod 256
    EXPECT_EQ(list.textureCount, 7);
}

TEST(SceneList, DeletesEveryScenesContentsOnce) {
    // Run under the leak checker and AddressSanitizer: anything left or freed twice fails.
    SceneList* list = new SceneList();
    for (int s = 0; s < 2; ++s) {
        Scene* scene = new Scene();
        scene->ambient = new Vector3(0.1f, 0.2f, 0.3f);
        scene->background = new Vector3();
        Mesh* mesh = new Mesh("m");
        mesh->vertexCount = 1;
        mesh->vertices = new Vector3[1];
        mesh->ComputeNormals();
        mesh->mappingCoords = new MappingCoord[1];
        scene->AddMesh(mesh);
        scene->AddMesh(new Mesh("n"));
        Light* spot = new Light("s");
        spot->direction = new Vector3(0, 0, 1);
        scene->AddLight(spot);
        Material* material = new Material();
        material->diffuse = new Vector3(1, 1, 1);
        material->specular = new Vector3(1, 1, 1);
        material->pixels = new u8[16];
        material->textured = true;
        scene->AddMaterial(material);
        scene->AddCamera(new Camera("c"));
        list->AddScene(scene);
    }
    list->ambient = new Vector3();
    // One textured material in each of the two scenes makes 2.
    EXPECT_EQ(list->textureCount, 2);
    delete list;
}

} // namespace
