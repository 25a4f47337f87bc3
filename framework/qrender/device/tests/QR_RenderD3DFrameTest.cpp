#include "LogCapture.h"
#include "QR_Error.h"
#include "QR_Mesh.h"
#include "QR_ParticleRender.h"
#include "QR_RenderFactory.h"
#include "QR_ScriptedD3DRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// A scripted renderer after a good Init without a parent window, its log
	// cleared.
	struct D3DFrameFixture
	{
		// The statics are reset before Init because an earlier test may have left a restore
		// pending, the loading screen on or failures counted, and BeginDraw acts on these.
		D3DFrameFixture() : myRender(myWindows)
		{
			QR_SET_ERROR(0);
			QR_RenderD3D::ourRestorePendingFlag = false;
			QR_RenderD3D::ourLoadingScreenFlag = false;
			QR_RenderD3D::ourRestoreFailureCount = 0;
			QR_Render::ourRenderer = &myRender;
			// The scripted device keeps to the frame's own calls: no particle batcher.
			delete myRender.myParticleBatcher;
			// Cleared right after the delete, so that no dangling pointer is left in the renderer.
			myRender.myParticleBatcher = nullptr;
			// The result is stored, not asserted, because a fatal gtest assertion cannot be used
			// in a constructor; tests that depend on it check myInitFlag themselves.
			myInitFlag = myRender.Init(mySettings);
			// Init logs window creation and device set-up; dropping those lines lets tests compare
			// the log with just the calls they cause.
			myWindows.myLog.myLines.clear();
		}

		// Counts whole-line matches: a line that merely contains the text is not counted.
		s32 Count(const std::string& aLine) const
		{
			return s32(std::count(myWindows.myLog.myLines.begin(), myWindows.myLog.myLines.end(), aLine));
		}

		// Must stay declared before myRender: members are constructed in this order and destroyed
		// in reverse, and the renderer is built on this object and logs into it.
		QR_ScriptedWindows myWindows;
		QR_ScriptedD3DRender myRender;
		QR_RenderSettings mySettings;
		bool myInitFlag = false;
	};

	TEST(QR_RenderD3DFrame, InitCreatesPopupWindowDeviceAndDynamicBuffers)
	{
		QR_ScriptedWindows windows;
		QR_ScriptedD3DRender render(windows);
		QR_RenderSettings settings;
		settings.myWindowX = 10;
		settings.myWidth = 800;
		settings.myHeight = 600;
		ASSERT_TRUE(render.Init(settings));
		// The second number is the window's y, left at its default of 0. The window comes before
		// the device, and the device before the two dynamic buffers.
		EXPECT_EQ((std::vector<std::string>{"CreatePopupWindow 10 0 800 600", "HideCursor", "SetupDX",
			"Setup dynib", "Setup dynvb"}), windows.myLog.myLines);
		// Init reserves 65536 indices and 524288 (512 * 1024) bytes of vertices. The stride of 1
		// makes the vertex buffer's size a plain byte count, not tied to one vertex format.
		EXPECT_EQ(65536, render.myDynamicIndexBuffer->myIndexCount);
		EXPECT_EQ(524288, render.myDynamicVertexBuffer->mySize);
		EXPECT_EQ(1, render.myDynamicVertexBuffer->myStride);
		EXPECT_TRUE(QR_RenderD3D::ourResourcesValidFlag);

		// A second Init finds the window: the window problem, nothing created.
		QR_SET_ERROR(0);
		windows.myLog.myLines.clear();
		EXPECT_FALSE(render.Init(settings));
		EXPECT_EQ(13, QR_Error::GetLastError());
		EXPECT_TRUE(windows.myLog.myLines.empty());
	}

	TEST(QR_RenderD3DFrame, InitWithFocusWindowMakesChildOfItsTopLevelWindow)
	{
		QR_ScriptedWindows windows;
		// A focus window makes Init take the child window path. The child is created under the
		// top-level window, logged as "top", and not under the focus window itself.
		windows.myFocusWindow = QR_ScriptedWindows::Window(2);
		QR_ScriptedD3DRender render(windows);
		QR_RenderSettings settings;
		ASSERT_TRUE(render.Init(settings));
		EXPECT_EQ("CreateChildWindow top \"Torvane - Pressvane\" 0 0 640 480", windows.myLog.myLines[0]);
		// Init writes the focus window back into the caller's settings, so the argument is an
		// output as well as an input.
		EXPECT_EQ(QR_ScriptedWindows::Window(2), settings.myWindowHandle);
		EXPECT_EQ(0, std::count(windows.myLog.myLines.begin(), windows.myLog.myLines.end(), "HideCursor"));
	}

	TEST(QR_RenderD3DFrame, FailedWindowOrSetupRestoresSettings)
	{
		// Exactly one step fails in each round: with true the window is refused while set-up would
		// succeed, with false the window is created and the device set-up fails.
		for (bool windowFailFlag : {true, false})
		{
			QR_ScriptedWindows windows;
			windows.myCreateFailFlag = windowFailFlag;
			QR_ScriptedD3DRender render(windows);
			render.mySetupResultFlag = windowFailFlag;
			QR_SET_ERROR(0);
			QR_RenderSettings settings;
			settings.myWidth = 1024;
			EXPECT_FALSE(render.Init(settings));
			// 640 is the default width. The requested 1024 must not survive a failed Init,
			// whichever step failed.
			EXPECT_EQ(640, render.mySettings.myWidth);
			// Only the refused window raises error 13; a failed device set-up leaves the error at
			// the 0 set above.
			EXPECT_EQ(windowFailFlag ? 13 : 0, QR_Error::GetLastError());
		}
	}

	TEST(QR_RenderD3DFrame, FifthFailedRestorePostsQuitFourthDoesNot)
	{
		D3DFrameFixture fixture;
		ASSERT_TRUE(fixture.myInitFlag);
		// Marks the device for restoring and the resources as invalid at once; the rebuild itself
		// waits for the next BeginDraw.
		fixture.myRender.ForceDeviceRestore();
		EXPECT_FALSE(QR_RenderD3D::ourResourcesValidFlag);
		fixture.myRender.mySetupResultFlag = false;
		// A failed restore does not make BeginDraw fail. It waits 500 ms, adds one to the failure
		// count and returns true, so the frame loop goes on and tries again.
		for (s32 frame = 1; frame <= 4; ++frame)
			EXPECT_TRUE(fixture.myRender.BeginDraw(true));
		EXPECT_EQ(0, fixture.Count("PostQuit 0"));
		EXPECT_EQ(4, fixture.Count("Wait 500"));
		EXPECT_EQ(4, QR_RenderD3D::ourRestoreFailureCount.load());
		// The fifth failure in a row posts the quit message, yet still waits and returns true like
		// the four before it.
		EXPECT_TRUE(fixture.myRender.BeginDraw(true));
		EXPECT_EQ(1, fixture.Count("PostQuit 0"));
		EXPECT_EQ(5, fixture.Count("Wait 500"));

		// A success resets the count; the next failure starts from one.
		fixture.myRender.mySetupResultFlag = true;
		EXPECT_TRUE(fixture.myRender.BeginDraw(false));
		EXPECT_EQ(0, QR_RenderD3D::ourRestoreFailureCount.load());
		EXPECT_FALSE(QR_RenderD3D::ourRestorePendingFlag);
		EXPECT_TRUE(QR_RenderD3D::ourResourcesValidFlag);
		// The failed attempts must not have replaced the renderer's settings with defaults or
		// half-applied values; the size is still the one Init used.
		EXPECT_EQ(640, fixture.myRender.mySettings.myWidth);
	}

	TEST(QR_RenderD3DFrame, RestoreRebuildsThroughResizeThenDrawsFrame)
	{
		D3DFrameFixture fixture;
		fixture.myRender.ForceDeviceRestore();
		EXPECT_TRUE(fixture.myRender.BeginDraw(true));
		fixture.myRender.EndDraw(true);
		// The device is released and set up before the window is placed, and the reload runs
		// between the two message lines. BeginScene comes only after the message has ended. The
		// window covers the 1920 x 1080 monitor while the viewport keeps the render size of 640 x
		// 480.
		EXPECT_EQ((std::vector<std::string>{"ReleaseDX 0", "SetupDX", "PlaceWindow popup style=0 topmost=0 keepsize=0 0 0 1920 1080",
			"PaintMessage popup 640 480 plain fill=1", "ReloadAllOcclusionQueries", "PaintMessage popup end",
			"ReleaseCursorClip", "BeginScene",
			"SetViewport 0 0 640 480 0 1", "SetRenderStates 16 colorwrite=7", "SetViewport 0 0 640 480 0 1", "EndScene"}),
			fixture.myWindows.myLog.myLines);
	}

	TEST(QR_RenderD3DFrame, LoadingScreenPaintsMessageAndNeverResizes)
	{
		D3DFrameFixture fixture;
		fixture.myRender.ForceDeviceRestore();
		fixture.myRender.SetLoading(true);
		fixture.myWindows.myMilliseconds = 250; // spinner phase 1: no background fill
		EXPECT_TRUE(fixture.myRender.BeginDraw(false));
		// 1000 ms is four quarter seconds, where the spinner is back at its first character and
		// the background is filled again.
		fixture.myWindows.myMilliseconds = 1000;
		EXPECT_TRUE(fixture.myRender.BeginDraw(false));
		EXPECT_EQ(1, fixture.Count("PaintMessage popup 640 480 spinner fill=0"));
		EXPECT_EQ(1, fixture.Count("PaintMessage popup 640 480 spinner fill=1"));
		// While loading, the pending restore is only shown as a message: the device is not
		// released, and the flag stays set so that a later frame can do the rebuild.
		EXPECT_EQ(0, fixture.Count("ReleaseDX 0"));
		EXPECT_TRUE(QR_RenderD3D::ourRestorePendingFlag);
	}

	TEST(QR_RenderD3DFrame, BeginDrawFailsOnlyWhenBeginSceneFails)
	{
		D3DFrameFixture fixture;
		// BeginDraw's argument decides whether a scene is begun: with true the refused BeginScene
		// is reported, with false the same renderer succeeds.
		fixture.myRender.myBeginSceneResultFlag = false;
		EXPECT_FALSE(fixture.myRender.BeginDraw(true));
		EXPECT_TRUE(fixture.myRender.BeginDraw(false));
	}

	TEST(QR_RenderD3DFrame, SpinnerCharacterFollowsQuarterSeconds)
	{
		// Output of the calls below: whether the background is to be filled before the text is
		// drawn.
		bool fillFlag = false;
		EXPECT_EQ(L"wait  |", QR_RenderD3D::GetReloadMessageText(L"wait", true, 0, fillFlag));
		EXPECT_TRUE(fillFlag);
		// 750 / 250 gives step 3, a backslash (escaped in the literal). Only the first step of a
		// turn fills the background, so later steps draw over what is there.
		EXPECT_EQ(L"wait  \\", QR_RenderD3D::GetReloadMessageText(L"wait", true, 750, fillFlag));
		EXPECT_FALSE(fillFlag);
		// Without the spinner the time has no effect: the text comes back unchanged and the
		// background is filled, even at 750 ms.
		EXPECT_EQ(L"wait", QR_RenderD3D::GetReloadMessageText(L"wait", false, 750, fillFlag));
		EXPECT_TRUE(fillFlag);
	}

	// Resource callback whose answers are scripted through the user value. Phase 0 succeeds
	// without using up an answer; other phases take the next answer from the front of the list,
	// and an empty list means success. A test can therefore tell from the remaining answers
	// whether the callback ran.
	bool D3DFrameCallback(s32 aPhase, void* aUserValue)
	{
		auto* results = static_cast<std::vector<bool>*>(aUserValue);
		return aPhase == 0 || results->empty() || [&] {
			// Copied into a real bool before the erase, because front() of a vector of bool gives
			// a proxy into the storage that the erase shifts.
			bool resultFlag = results->front();
			results->erase(results->begin());
			return resultFlag;
		}();
	}

	// One stage of the reload to break. myName picks the stage by string comparison in the test; a
	// null myMessage means that the reload is expected to succeed and log no failure.
	struct ReloadFailureCase
	{
		const char* myName;
		const char* myMessage; // logged line, after the position prefix
		const char* myLastCall; // the last call of the log
	};

	TEST(QR_RenderD3DFrame, UpdateReloadsInOrderAndStopsAtFirstFailure)
	{
		// In the "callback" case the last call is still "Setup ib", since the callbacks run after
		// the buffers and write nothing to this log.
		const ReloadFailureCase cases[] = {
			{"none", nullptr, "ReloadAllOcclusionQueries"},
			{"queries", "Update(): ReloadAllOcclusionQueries failed", "ReloadAllOcclusionQueries"},
			{"shaders", "Update(): QR_VertexShader::ReloadAll failed", "Reload shader"},
			{"buffers", "Update(): ReloadAllVertexBuffers failed", "Setup ib"},
			{"callback", "myResourceCallbacks[2].myFunction failed", "Setup ib"},
		};
		for (const ReloadFailureCase& c : cases)
		{
			SCOPED_TRACE(c.myName);
			const std::string name = c.myName;
			D3DFrameFixture fixture;
			// Declared after the fixture, so it is destroyed first, while the log it points to
			// still exists.
			QR_RecordingVertexShader shader(&fixture.myWindows.myLog, "shader");
			shader.myReloadResultFlag = name != "shaders";
			fixture.myRender.myQueriesResultFlag = name != "queries";
			QR_IndexBuffer* buffer = fixture.myRender.CreateIndexBuffer(6, true, nullptr, nullptr);
			// The reload takes one answer per callback in order, so a false third answer fails the
			// callback at index 2, the index named in the expected message.
			std::vector<bool> results = {true, true, name != "callback"};
			for (s32 i = 0; i < 3; ++i)
				fixture.myRender.AddResourceCallback(&D3DFrameCallback, &results);
			// Makes the reload set the buffers up again. Without a release it logs no "Setup"
			// lines, as the mesh test further down shows.
			fixture.myRender.ReleaseAllBuffers();
			// Switched off only now, after the buffer was created, so that the refusal hits the
			// reload and not CreateIndexBuffer.
			static_cast<QR_RecordingIndexBuffer*>(buffer)->mySetupResultFlag = name != "buffers";
			fixture.myWindows.myLog.myLines.clear();

			LogCapture capture;
			QR_RenderSettings settings = fixture.mySettings;
			settings.myFullscreen = false;
			EXPECT_EQ(c.myMessage == nullptr, fixture.myRender.Update(settings));
			EXPECT_EQ(c.myMessage == nullptr, QR_RenderD3D::ourResourcesValidFlag.load());
			const std::vector<std::string>& calls = fixture.myWindows.myLog.myLines;
			// Stops the test here if the log is too short, as the checks below index its first
			// four lines and count back from its end.
			ASSERT_GE(calls.size(), 4u);
			EXPECT_EQ("ReleaseDX 0", calls[0]);
			EXPECT_EQ("SetupDX", calls[2]);
			EXPECT_EQ("PaintMessage popup 640 480 plain fill=1", calls[3]);
			// Success is checked against the complete remainder of the log, which fixes the order:
			// queries, shaders, then the dynamic vertex buffer, the dynamic index buffer and the
			// plain index buffer.
			if (name == "none")
				EXPECT_EQ((std::vector<std::string>{"ReloadAllOcclusionQueries", "Reload shader", "Setup dynvb",
					"Setup dynib", "Setup ib", "PaintMessage popup end"}),
					std::vector<std::string>(calls.begin() + 4, calls.end()));
			else
			{
				// The reload stops at its failure; the message ends all the same.
				EXPECT_EQ(c.myLastCall, calls[calls.size() - 2]);
				EXPECT_EQ("PaintMessage popup end", calls.back());
			}
			bool loggedFlag = false;
			for (const std::string& line : capture.Lines())
				loggedFlag = loggedFlag || (c.myMessage && line.find(c.myMessage) != std::string::npos);
			EXPECT_EQ(c.myMessage != nullptr, loggedFlag);
			// The callbacks point at results, which is destroyed before the fixture's renderer, so
			// they are removed while it still exists.
			fixture.myRender.myResourceCallbacks.clear();
		}
	}

	// A vertex shader that logs the meshes it takes: Prepare asks it for the
	// mesh's compiled entry, then adds the mesh (refused when told).
	class D3DMeshShader : public QR_RecordingVertexShader
	{
	public:
		using QR_RecordingVertexShader::QR_RecordingVertexShader;
		QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& aKey) override
		{
			myLog->Add("Prepare mesh");
			return QR_RecordingVertexShader::GetCompiledShader(aKey);
		}
		bool AddMesh(QR_Mesh*) override { return myAddResultFlag; }
		// True at first so that the test's own Prepare succeeds; the test turns it off afterwards
		// to make only the reload's preparation fail.
		bool myAddResultFlag = true;
	};

	// The meshes are prepared again after the surfaces and before the
	// resource callbacks, by Update and by Resize alike; a mesh that cannot be
	// prepared stops the reload there.
	TEST(QR_RenderD3DFrame, ResetPreparesMeshesAgainAfterSurfacesBeforeCallbacks)
	{
		for (const bool resizeFlag : {false, true})
		{
			for (const bool failFlag : {false, true})
			{
				SCOPED_TRACE(testing::Message() << (resizeFlag ? "Resize" : "Update") << (failFlag ? " failing" : ""));
				D3DFrameFixture fixture;
				auto* shader = new D3DMeshShader(&fixture.myWindows.myLog, "MESH_RESET_TEST");
				QR_Mesh* mesh = QR_Mesh::Create("mesh_reset_test");
				ASSERT_NE(mesh, nullptr);
				mesh->myVertexShader = shader; // the shader's reference goes with the mesh
				// The mesh has to be prepared once before the reset, since the test is about
				// preparing it again.
				ASSERT_TRUE(QR_Mesh::Prepare(mesh));
				std::vector<bool> results = {true};
				fixture.myRender.AddResourceCallback(&D3DFrameCallback, &results);
				shader->myAddResultFlag = !failFlag;
				fixture.myWindows.myLog.myLines.clear();

				LogCapture capture;
				QR_RenderSettings settings = fixture.mySettings;
				settings.myFullscreen = false;
				// 320 x 240 differs from the current 640 x 480, so Resize goes through the full
				// rebuild; with an equal size it would only move the window and reload nothing.
				const bool resultFlag =
					resizeFlag ? fixture.myRender.Resize(0, 0, 320, 240) : fixture.myRender.Update(settings);
				EXPECT_EQ(!failFlag, resultFlag);
				EXPECT_EQ(!failFlag, QR_RenderD3D::ourResourcesValidFlag.load());
				const std::vector<std::string>& calls = fixture.myWindows.myLog.myLines;
				ASSERT_GE(calls.size(), 4u);
				// The reload message ends after the reload, failed or not.
				EXPECT_EQ((std::vector<std::string>{"ReloadAllOcclusionQueries", "Reload MESH_RESET_TEST", "Prepare mesh",
							  "PaintMessage popup end"}),
					std::vector<std::string>(calls.end() - 4, calls.end()));
				// The callback ran only when the meshes were prepared.
				EXPECT_EQ(failFlag, !results.empty());
				bool loggedFlag = false;
				for (const std::string& line : capture.Lines())
					loggedFlag = loggedFlag || line.find("QR_Mesh::ReloadAll failed") != std::string::npos;
				EXPECT_EQ(failFlag, loggedFlag);
				fixture.myRender.myResourceCallbacks.clear();
				// Released before the fixture goes out of scope, because the mesh holds the shader
				// and the shader logs into the fixture's log.
				QR_Mesh::Release(mesh);
			}
		}
	}

	TEST(QR_RenderD3DFrame, ResizeToSameSizeOnlyMovesDeviceWindow)
	{
		D3DFrameFixture fixture;
		// The size equals the current one, so only the position changes: the window is placed with
		// keepsize=1 and neither the device nor the resources are touched.
		EXPECT_TRUE(fixture.myRender.Resize(30, 40, 640, 480));
		EXPECT_EQ((std::vector<std::string>{"PlaceWindow popup style=0 topmost=0 keepsize=1 30 40 640 480"}),
			fixture.myWindows.myLog.myLines);
		EXPECT_EQ(30, fixture.myRender.mySettings.myWindowX);
		fixture.myWindows.myLog.myLines.clear();
		// The first call stored 30, 40 in the settings, so repeating it finds nothing to change
		// and places no window.
		EXPECT_TRUE(fixture.myRender.Resize(30, 40, 640, 480));
		EXPECT_TRUE(fixture.myWindows.myLog.myLines.empty());
	}

	// A window system whose "child" window is the parent itself: Resize
	// never moves or sizes the application's window as if it were the
	// device's; full screen still places the parent over the monitor.
	TEST(QR_RenderD3DFrame, ResizeLeavesTheParentThatIsTheDeviceWindow)
	{
		QR_ScriptedWindows windows;
		windows.myChildIsParentFlag = true;
		windows.myFocusWindow = QR_ScriptedWindows::Window(2);
		QR_ScriptedD3DRender render(windows);
		QR_RenderSettings settings;
		settings.myFullscreen = false;
		ASSERT_TRUE(render.Init(settings));
		// Window(1) is the application's top-level window, here also serving as the device window;
		// the two calls below must therefore not place it.
		ASSERT_EQ(QR_ScriptedWindows::Window(1), render.myWindow);
		windows.myLog.myLines.clear();
		// Covers both ways through Resize: a move at the same size, then a change to 320 x 240
		// that rebuilds the device.
		EXPECT_TRUE(render.Resize(30, 40, settings.myWidth, settings.myHeight));
		EXPECT_TRUE(render.Resize(30, 40, 320, 240));
		for (const std::string& line : windows.myLog.myLines)
			EXPECT_EQ(std::string::npos, line.find("PlaceWindow")) << line;
		render.mySettings.myFullscreen = true;
		windows.myLog.myLines.clear();
		EXPECT_TRUE(render.Resize(0, 0, 640, 480));
		std::vector<std::string> placed;
		for (const std::string& line : windows.myLog.myLines)
			if (line.find("PlaceWindow") != std::string::npos)
				placed.push_back(line);
		EXPECT_EQ((std::vector<std::string>{"PlaceWindow top style=0 topmost=1 keepsize=0 0 0 1920 1080"}), placed);
		// The renderer is a local object, so the global pointer must not keep its address after
		// the test. The check leaves a pointer to another renderer alone.
		if (QR_Render::ourRenderer == &render)
			QR_Render::ourRenderer = nullptr;
	}

	TEST(QR_RenderD3DFrame, DynamicIndexBufferThatFailsStaysForReload)
	{
		QR_ScriptedWindows windows;
		QR_ScriptedD3DRender render(windows);
		ASSERT_TRUE(render.ReserveDynamicIndexBuffer(100));
		// A request for 50 fits in the 100 already reserved, so the buffer keeps its count and is
		// not shrunk.
		EXPECT_TRUE(render.ReserveDynamicIndexBuffer(50)); // large enough: untouched
		EXPECT_EQ(100, render.myDynamicIndexBuffer->myIndexCount);
		static_cast<QR_RecordingIndexBuffer*>(render.myDynamicIndexBuffer)->mySetupResultFlag = false;
		// The refused set-up is reported, but the buffer object stays with the new count of 200
		// and is marked as not created, which gives a later reload the size to set up.
		EXPECT_FALSE(render.ReserveDynamicIndexBuffer(200));
		ASSERT_NE(nullptr, render.myDynamicIndexBuffer);
		EXPECT_EQ(200, render.myDynamicIndexBuffer->myIndexCount);
		EXPECT_FALSE(render.myDynamicIndexBuffer->myCreatedFlag);
	}

	TEST(QR_RenderD3DFrame, FillRectDrawsFourScreenVerticesAsStrip)
	{
		D3DFrameFixture fixture;
		// Left, top, width and height, not two corners: the right edge is 10 + 100 and the bottom
		// edge 20 + 50.
		const s32 rect[4] = {10, 20, 100, 50};
		ASSERT_TRUE(fixture.myRender.FillRect(rect, 0x80ff0000u, 15));
		// The colour write mask is set to the caller's 15 for the draw and put back to 7
		// afterwards, so later draws do not inherit it. The stride of 20 bytes is five 4-byte
		// values per vertex.
		EXPECT_EQ((std::vector<std::string>{"SetRenderStates -1 colorwrite=15", "SetSurface null 0x80ff0000 -1 -1",
			"LockDynamicVertexBuffer 4 stride=20", "DrawVertexBuffer type=1 vertices=4", "SetRenderStates -1 colorwrite=7"}),
			fixture.myWindows.myLog.myLines);
		const auto* buffer = static_cast<const QR_RecordingVertexBuffer*>(fixture.myRender.myDynamicVertexBuffer);
		f32 vertices[4][5];
		std::memcpy(vertices, buffer->myData.data(), sizeof(vertices));
		// Positions are shifted by half a pixel, because Direct3D 9 puts pixel centres at whole
		// coordinates: 10 becomes 9.5 and 110 becomes 109.5. The order is top left, top right,
		// bottom left, bottom right, as a strip of two triangles needs.
		const f32 expected[4][2] = {{9.5f, 19.5f}, {109.5f, 19.5f}, {9.5f, 69.5f}, {109.5f, 69.5f}};
		for (s32 i = 0; i < 4; ++i)
		{
			EXPECT_EQ(expected[i][0], vertices[i][0]);
			EXPECT_EQ(expected[i][1], vertices[i][1]);
			EXPECT_EQ(0.5f, vertices[i][2]);
			// The fifth value holds the packed colour's bits, not a number, so they are copied
			// into an integer instead of being converted from float.
			u32 color = 0;
			std::memcpy(&color, &vertices[i][4], 4);
			EXPECT_EQ(0x80ff0000u, color);
		}
		// When the dynamic buffer cannot be locked there is nowhere to write the vertices, and
		// FillRect reports failure.
		fixture.myRender.myLockFailFlag = true;
		EXPECT_FALSE(fixture.myRender.FillRect(rect, 0, 7));
	}

	// Settings, parent rectangle and saved position for one window mode, with the placement
	// expected from them. Rectangles are given by their edges, so {100, 50, 900, 650} is 800 x
	// 600, whereas the expected placement ends in x, y, width and height.
	struct PlacementCase
	{
		const char* myName;
		bool myFullscreenFlag;
		s32 myWidth;
		s32 myHeight;
		bool myBorderlessFlag;
		QR_WindowRect myParent;
		s32 mySavedLeft;
		s32 mySavedTop;
		QR_WindowPlacement myExpected;
	};

	// The hardware cursor goes to the output window with the render size the
	// pixel belongs to; a renderer without a window moves nothing.
	TEST(QR_RenderD3DFrame, TheCursorMovesOverTheOutputWindowInRenderPixels)
	{
		D3DFrameFixture fixture;
		ASSERT_TRUE(fixture.myInitFlag);
		fixture.myRender.SetCursorPosition(320, 240);
		EXPECT_EQ((std::vector<std::string>{"SetCursorPosition popup 320 240 of 640 x 480"}),
			fixture.myWindows.myLog.myLines);
		fixture.myWindows.myLog.myLines.clear();
		fixture.myRender.myWindow = nullptr;
		fixture.myRender.SetCursorPosition(10, 10);
		EXPECT_TRUE(fixture.myWindows.myLog.myLines.empty());
	}

	// A render pixel becomes a window coordinate by the two sizes, inside the
	// window; a pointer within one unit of it is not moved, so that the
	// rounding of fractions into pixels never walks a still pointer.
	TEST(QR_RenderD3DFrame, CursorMovesScaleToTheWindowAndLeaveANearPointer)
	{
		struct Case
		{
			s32 myX, myY, myWidth, myHeight, myWindowWidth, myWindowHeight, myCurrentX, myCurrentY;
			bool myMoveFlag;
			s32 myToX, myToY;
		};
		// Scaling is position * window size / render size: 512 * 1280 / 1024 = 640. Results are
		// held between 0 and the window size less one, so 1024 becomes 1023 and -5 becomes 0. A
		// pointer at 400 stays for a target of 399 but moves for 398, two units away. A zero
		// render or window size plans no move, as there is no ratio to scale by.
		const Case cases[] = {
			{512, 384, 1024, 768, 1024, 768, 0, 0, true, 512, 384},
			{512, 384, 1024, 768, 1280, 960, 0, 0, true, 640, 480},
			{1024, 768, 1024, 768, 1024, 768, 0, 0, true, 1023, 767},
			{-5, -5, 1024, 768, 1024, 768, 100, 100, true, 0, 0},
			{399, 300, 800, 600, 800, 600, 400, 300, false, 399, 300},
			{398, 300, 800, 600, 800, 600, 400, 300, true, 398, 300},
			{10, 10, 0, 768, 1024, 768, 0, 0, false, 0, 0},
			{10, 10, 1024, 768, 0, 0, 0, 0, false, 0, 0},
		};
		for (const Case& c : cases)
		{
			s32 x = 0;
			s32 y = 0;
			const bool moveFlag = QR_PlanCursorMove(c.myX, c.myY, c.myWidth, c.myHeight, c.myWindowWidth,
				c.myWindowHeight, c.myCurrentX, c.myCurrentY, x, y);
			EXPECT_EQ(c.myMoveFlag, moveFlag) << c.myX << " " << c.myWindowWidth;
			// The target is compared only when a move is planned; in the other rows the last two
			// numbers are not checked.
			if (moveFlag)
			{
				EXPECT_EQ(c.myToX, x) << c.myX << " " << c.myWindowWidth;
				EXPECT_EQ(c.myToY, y) << c.myY << " " << c.myWindowHeight;
			}
		}
	}

	TEST(QR_RenderD3DFrame, ParentPlacementByWindowMode)
	{
		// Its top edge is 40, so a placement that assumed a monitor starting at 0, 0 would show up
		// in the cases; its height is 1120 - 40 = 1080.
		const QR_WindowRect monitor = {0, 40, 1920, 1120}; // a monitor below a taller one
		// The saved position counts only when the parent sits at the monitor's corner: 7, 9 is
		// ignored for a parent at 100, 50, while a parent at 0, 40 goes to 120, 80. A parent at
		// -20, -5 is brought to 0, 0 so that its caption can be reached.
		const PlacementCase cases[] = {
			{"fullscreen", true, 800, 600, false, {100, 50, 900, 650}, 0, 0, {1, true, false, 0, 40, 1920, 1080}},
			{"monitor size is borderless", false, 1920, 1080, false, {100, 50, 900, 650}, 0, 0,
				{1, false, false, 0, 40, 1920, 1080}},
			{"borderless switch", false, 800, 600, true, {100, 50, 900, 650}, 0, 0, {1, false, false, 0, 40, 800, 600}},
			{"captioned keeps parent", false, 800, 600, false, {100, 50, 900, 650}, 7, 9,
				{2, false, false, 100, 50, 800, 600}},
			{"captioned off screen raised", false, 800, 600, false, {-20, -5, 780, 595}, 0, 0,
				{2, false, false, 0, 0, 800, 600}},
			// Leaving fullscreen: the saved position replaces the monitor's
			// edge, the top as the left (not added to the monitor's top).
			{"saved position restored", false, 800, 600, false, {0, 40, 1920, 1080}, 120, 80,
				{2, false, false, 120, 80, 800, 600}},
		};
		for (const PlacementCase& c : cases)
		{
			SCOPED_TRACE(c.myName);
			QR_ScriptedWindows windows;
			QR_ScriptedD3DRender render(windows);
			render.mySettings.myFullscreen = c.myFullscreenFlag;
			render.mySettings.myWidth = c.myWidth;
			render.mySettings.myHeight = c.myHeight;
			render.mySavedWindowLeft = c.mySavedLeft;
			render.mySavedWindowTop = c.mySavedTop;
			// No Init is needed: the plan is worked out from the settings, the saved position and
			// the arguments, and no window has been created.
			EXPECT_EQ(c.myExpected, render.PlanParentPlacement(monitor, c.myParent, 0, 0, c.myBorderlessFlag));
		}
	}

	QR_Render* D3DFrameConstructRender()
	{
		// Static because the constructor function takes no arguments and returns a renderer that
		// outlives the call; the window system it uses must live at least as long.
		static QR_ScriptedWindows ourWindows;
		return new QR_ScriptedD3DRender(ourWindows);
	}

	TEST(QR_RenderFactory, CreatesOneRendererOfRegisteredType)
	{
		QR_RenderFactory::ourConstructors[QR_RENDERER_D3D9] = &D3DFrameConstructRender;
		ASSERT_TRUE(QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_D3D9));
		QR_Render* first = QR_Render::ourRenderer;
		ASSERT_NE(nullptr, first);
		// The cast holds because the registered function makes this type. "Open" as the last line
		// shows that the factory opens the renderer it has just constructed.
		EXPECT_EQ("Open", static_cast<QR_ScriptedD3DRender*>(first)->myLog.myLines.back());
		// A renderer exists: refused, the first stays.
		EXPECT_FALSE(QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_D3D9));
		EXPECT_EQ(first, QR_Render::ourRenderer);
		// Deleting the renderer also clears the global pointer, which the refusal above depends
		// on; otherwise no new renderer could be made.
		delete first;
		EXPECT_EQ(nullptr, QR_Render::ourRenderer);

		// No constructor for the type: nothing is made, no fallback.
		EXPECT_FALSE(QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_D3D10));
		EXPECT_EQ(nullptr, QR_Render::ourRenderer);
		EXPECT_FALSE(QR_RenderFactory::IsDirect3D10Supported());
		// The constructor table is static, so the entry is removed to keep later tests from
		// finding this scripted renderer registered.
		QR_RenderFactory::ourConstructors[QR_RENDERER_D3D9] = nullptr;
	}
}
