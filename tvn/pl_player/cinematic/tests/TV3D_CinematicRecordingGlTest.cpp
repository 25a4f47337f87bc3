// A camera path played over the harbor's world on the GL back end (headless,
// llvmpipe) by the world's own cinematic camera, made through the renderer
// owner, and recorded to TGA frames by the recording commands: one frame per
// game step until the path's end, which stops the recording. (The world's
// frame stops short of drawing without the environment, a later subsystem,
// so the frames are not compared with a golden picture yet.)
#include "TV3D_CinematicCamera.h"
#include "TV3D_WorldCameras.h"

#include "PL3D_RenderFrameFixture.h"
#include "PL3D_World.h"

#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QR_Console.h"
#include "QR_Render.h"

#include <filesystem>
#include <string>

// The renderer owner's frame fixture, with the world's cameras installed.
class TV3D_CinematicRecordingGlTest : public PL3D_RenderFrameTest
{
protected:
	void SetUp() override
	{
		PL3D_RenderFrameTest::SetUp();
		TV3D_InstallWorldCameras();
	}
	void TearDown() override
	{
		// The world (and its cameras) goes with the renderer owner first.
		PL3D_RenderFrameTest::TearDown();
		TV3D_RemoveWorldCameras();
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourElapsedTime = 0.0f;
	}
};

TEST_F(TV3D_CinematicRecordingGlTest, APathPlayedOverTheHarborIsRecordedFrameByFrameUntilItsEnd)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	TV3D_CinematicCamera* camera = TV3D_CinematicCamera::ourInstance;
	ASSERT_NE(camera, nullptr);
	// Over the harbor from the south-west towards the market, 1.5 s.
	const std::string path = myHome.File("flight.campath");
	TestTempFolder::Write(path,
		"<campath>\r\n<campos x=560 y=230 z=180 />\r\n<lookat x=768 y=0 z=700 />\r\n<setfov fov=60 />\r\n"
		"<wait time=1 />\r\n<campos x=700 y=250 z=220 />\r\n<lookat x=780 y=0 z=720 />\r\n"
		"<wait time=0.5 />\r\n<campos x=820 y=260 z=260 />\r\n</campath>\r\n");
	QR_Console* console = QR_Console::ourConsole;
	console->ExecCommand(("CinCamLoad " + path).c_str(), false);
	ASSERT_TRUE(camera->myEnabledFlag);
	camera->myShowPathFlag = false;
	camera->myKeysActiveFlag = false;
	console->ExecCommand("VideoRecordToTGA 1", false);
	console->ExecCommand("VideoRecordingFps 10", false);
	console->ExecCommand("CinAutoRecordVideo 1", false);
	console->ExecCommand(("VideoRecordingStart " + path).c_str(), false);
	ASSERT_TRUE(camera->myVideoRecorder.IsRecording());
	camera->StartPlaying();

	s32 frames = 0;
	while (camera->myPlayingFlag && frames < 40)
	{
		QI_Time::ourElapsedTime = 0.1f;
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + 0.1f;
		QI_Time::ourFrameCounter = QI_Time::ourFrameCounter.load() + 1;
		myRender->UpdateCamera(false);
		myRender->Render(true, false);
		++frames;
	}
	// The path's end stopped the recording: 15 frames of 0.1 s, the last
	// one (at the end) not recorded.
	EXPECT_FALSE(camera->myPlayingFlag);
	EXPECT_FALSE(camera->myVideoRecorder.IsRecording());
	EXPECT_EQ(frames, 15);
	EXPECT_EQ(camera->myVideoRecorder.GetFrameCount(), 14);
	for (s32 frame = 0; frame < 14; ++frame)
	{
		QC_Str<char> name;
		camera->myVideoRecorder.GetFrameFileName(frame, name);
		EXPECT_TRUE(std::filesystem::exists(name.GetText())) << name.GetText() << myLog.Joined();
	}
	// The main camera sat where the path ends.
	EXPECT_NEAR(myRender->GetCamera().myWorldMatrix.m[3][0], 820.0f, 1e-3f);

	QC_Str<char> first;
	camera->myVideoRecorder.GetFrameFileName(0, first);
	QC_Image* image = QC_ImageFactory::LoadImage(first.GetText(), 24, -1, -1);
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->myWidth, 640);
	EXPECT_EQ(image->myHeight, 480);
	// The first recorded frame for check_golden_images.py.
	if (!GoldenFolder().empty())
	{
		EXPECT_TRUE(WriteBmp(GoldenFolder() + "/cinematic_first_frame.bmp", *image));
	}
	QC_Image::Delete(image);
}
