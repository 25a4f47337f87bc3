// The skinned demo figure (data/models/infantry.qrb) on the GL back end,
// through the whole way a model takes: the instance is updated and queued in
// a view, the view draws its items through the model drawer, which hands the
// skin group's palette to the generated mesh shader and sets the bone's
// surface (none: the null surface shows the object's colour). Two poses,
// standing and half a second into the walk, read back and written as BMPs
// into TVN_GOLDEN_FOLDER for check_golden_images.py. Run alone, the test
// checks what it can see without the goldens: the figure covers pixels and
// the poses differ.
#include "QR_RenderD3D10.h"

#include "QR_D3D10TestDrawing.h"

#include "QI_Time.h"
#include "QR_Error.h"
#include "QR_GlTestContext.h"
#include "QR_MainObject.h"
#include "QR_ModelItemDrawer.h"
#include "QR_RenderFactory.h"
#include "QR_TemplateObject.h"
#include "QR_VertexShaderKey.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	constexpr s32 theFigureSize = 128;
	constexpr u32 theFigureBackground = 0xff203040u;

	class QR_D3D10ModelTest : public QR_GlTestFactoryFixture
	{
	protected:
		void SetUp() override
		{
			mySavedTime = QI_Time::ourCurrentTime.load();
			// The model, too, is read from the data folder.
			ASSERT_NO_FATAL_FAILURE(StartFactoryRender(theFigureSize, theFigureSize));
			QR_View::ourItemDrawer = &myDrawer;
		}
		void TearDown() override
		{
			QR_View::ourItemDrawer = nullptr;
			QR_View::ourCurrentView = nullptr;
			StopFactoryRender();
			QI_Time::ourCurrentTime = mySavedTime;
		}

		// One frame: the figure updated, queued and drawn by the view, read
		// back and written for the golden check under aName.
		std::vector<u32> DrawFrame(QR_MainObject& aFigure, QR_View& aView, const char* aName)
		{
			++QR_MainObject::ourRenderFrame;
			std::vector<u32> pixels(size_t(theFigureSize * theFigureSize));
			EXPECT_TRUE(myRender->BeginScene());
			aView.BeginFrame(true, theFigureBackground);
			QR_View::ourCurrentView = &aView;
			aFigure.Update(aFigure.myMatrix, false);
			aFigure.Render(0xB);
			EXPECT_EQ(aView.myObjectQueue.size(), 1u) << "the figure's skin group";
			aView.RenderObjects();
			QR_View::ourCurrentView = nullptr;
			EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
			const char* folder = std::getenv("TVN_GOLDEN_FOLDER");
			if (folder && folder[0])
			{
				const std::string path = std::string(folder) + "/" + aName + ".bmp";
				EXPECT_TRUE(myRender->SaveScreenshot(path.c_str(), false, true)) << path;
			}
			myRender->EndScene();
			return pixels;
		}

		QR_ModelItemDrawer myDrawer;
		f32 mySavedTime = 0.0f;
	};
}

TEST_F(QR_D3D10ModelTest, SkinnedFigureStandsAndWalksThroughTheViewAndTheMeshShader)
{
	QI_Time::ourCurrentTime = 0.0f;
	QR_MainObject* figure = QR_MainObject::Create("models/infantry.qrb", QR_LOADFLAG_ALL);
	ASSERT_NE(figure, nullptr) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();
	figure->SetColor(0xE0C040, -1);
	figure->myNoDistanceCull = true;

	// The camera 3.5 units in front of the figure's middle, looking at it.
	QR_View view(nullptr);
	view.myCamera.myWorldMatrix.m[3][1] = 0.9f;
	view.myCamera.myWorldMatrix.m[3][2] = -3.5f;
	view.myCamera.SetViewport(0, 0, theFigureSize, theFigureSize, 1.0f);
	view.myCamera.SetFieldOfView(0.8f);
	view.myCamera.SetNearFar(0.5f, 50.0f);
	view.myCamera.UpdateProjection(1.0f);

	const std::vector<u32> standing = DrawFrame(*figure, view, "infantry_stnd");
	const u32 walk = u32('W') | u32('A') << 8 | u32('L') << 16 | u32('K') << 24;
	ASSERT_TRUE(figure->PlayAnimation(walk, -1, false, true));
	// Past the quarter-second cross-fade: the walk alone.
	QI_Time::ourCurrentTime = 0.6f;
	const std::vector<u32> walking = DrawFrame(*figure, view, "infantry_walk");
	delete figure;

	auto covered = [](const std::vector<u32>& somePixels) {
		s32 count = 0;
		for (u32 pixel : somePixels)
			count += (pixel & 0xffffffu) != (theFigureBackground & 0xffffffu) ? 1 : 0;
		return count;
	};
	s32 differing = 0;
	for (size_t p = 0; p < standing.size(); ++p)
		differing += (standing[p] & 0xffffffu) != (walking[p] & 0xffffffu) ? 1 : 0;
	EXPECT_GT(covered(standing), 100);
	EXPECT_GT(covered(walking), 100);
	EXPECT_GT(differing, 50);
}
