// A model whose mesh uses the "DISTORT" vertex shader in the harbor's frame on
// GL (headless, llvmpipe): the scene pass queues it instead of drawing it, and
// the heat-haze pass draws it over the copy of the finished picture, so the
// ground behind it shimmers where it stands and nowhere else, alike whether
// the whole picture or only the rectangle about the model is copied. With
// TVN_GOLDEN_FOLDER set the frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_Distort_VShader.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"

#include "QC_Matrix33.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_Render.h"
#include "QR_TemplateObject.h"
#include "QR_Texture.h"
#include "QR_VertexShaderKey.h"

#include <vector>

TEST_F(PL3D_RenderFrameTest, ADistortingModelShimmersTheGroundBehindIt)
{
	myOptions.myPostFXFlag.myValue = true;
	myOptions.myPostFXHeatHazeFlag.myValue = true;
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	PL3D_Distort_VShader* distort = PL3D_Distort_VShader::ourInstance;
	ASSERT_NE(distort, nullptr);

	// The gatehouse's box 20 ahead of a camera just above the ground, so
	// that it stands against the skyline.
	f32 at[3] = {300.0f, 0.0f, 340.0f};
	at[1] = myMap->GetY(myMap->GetHeightMap(), at[0], at[2], true, false);
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {300.0f, at[1] + 3.0f, 320.0f}, 0.0f, 0.05f);
	PL3D_Rep* box = world->CreateModel(QC_Matrix33(), "props/gatehouse.qrb", at, 0.0f);
	ASSERT_NE(box, nullptr) << myLog.Joined();
	QR_Mesh* mesh = box->myModel->myTemplate->myBones[0].myMesh;
	ASSERT_NE(mesh, nullptr);
	QR_VertexShader* normal = mesh->myVertexShader;
	QR_VertexShaderEntry* normalEntry = mesh->myCompiledEntry;

	// Drawn plainly first: the box stands in the picture.
	myRender->UpdateCamera(false);
	myRender->Render(true, false);
	std::vector<u32> plain(640 * 480);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(plain.data(), false));

	// The mesh as a model naming "DISTORT" for it has it: the shader and its
	// entry.
	mesh->myVertexShader = distort;
	mesh->myCompiledEntry = distort->GetCompiledShader(QR_VertexShaderKey());
	ASSERT_NE(mesh->myCompiledEntry, nullptr);
	PL3D_DistortSegment segment;
	segment.myOffsets[2] = 1.0f;
	segment.myOffsets[3] = 1.0f;
	distort->SetMeshSegments(mesh, {segment});
	myRender->UpdateCamera(false);
	myRender->Render(true, false);
	std::vector<u32> hazy(640 * 480);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(hazy.data(), false));
	EXPECT_TRUE(SaveFrameForGolden("harbor_heat_haze")) << myLog.Joined();
	// The copy was made and the queue was drawn and emptied. The copy has
	// the screen's own size, so making it is a plain copy, not a stretch.
	EXPECT_EQ(world->myHeatHazeRectCount, 1);
	ASSERT_NE(world->Get3DViewTexture(), nullptr);
	EXPECT_EQ(world->Get3DViewTexture()->myWidth, 640);
	EXPECT_EQ(world->Get3DViewTexture()->myHeight, 480);
	EXPECT_EQ(PL3D_DistortionList::Items().Count(), 0);

	// The box's solid faces are gone: its centre shows the displaced ground,
	// not the box's colour, and the picture's corners are untouched.
	const f32 centre[3] = {at[0], at[1] + 2.5f, at[2]};
	f32 screen[2] = {};
	f32 depth = 0.0f;
	ASSERT_EQ(world->WorldToScreen(centre, screen, depth), PL3D_World::SCREEN_ON);
	const size_t middle = size_t(screen[1] * 480.0f) * 640 + size_t(screen[0] * 640.0f);
	EXPECT_NE(plain[middle], hazy[middle]);
	for (const size_t corner : {size_t(0), size_t(639), size_t(479 * 640), size_t(479 * 640 + 639)})
		EXPECT_EQ(plain[corner], hazy[corner]) << corner;

	// Copying only the rectangle about the box (mode 1) puts it in the same
	// place of the copy, so the picture is the one of the whole copy.
	world->myHeatHazeMode = 1;
	myRender->UpdateCamera(false);
	myRender->Render(true, false);
	std::vector<u32> rectangles(640 * 480);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(rectangles.data(), false));
	EXPECT_EQ(world->myHeatHazeRectCount, 1);
	EXPECT_LT(world->myHeatHazePixelCount, 640 * 480 / 4);
	s32 differing = 0;
	for (size_t i = 0; i < hazy.size(); ++i)
		differing += hazy[i] != rectangles[i] ? 1 : 0;
	EXPECT_EQ(differing, 0);

	distort->ReleaseCompiledShader(mesh->myCompiledEntry);
	mesh->myVertexShader = normal;
	mesh->myCompiledEntry = normalEntry;
	delete box;
}
