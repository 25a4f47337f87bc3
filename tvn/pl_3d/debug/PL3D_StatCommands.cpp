/*
 * Answers console commands about the renderer and the main camera, and flips a few run-time
 * switches. Register stores the camera's address and ties each command name to a handler; a
 * handler reads its argument from the console's text buffer and writes its reply over it. Draw
 * calls per frame come from a running total: BeginFrame notes the total and GetCounters subtracts
 * it, so BeginFrame has to run once at the start of a frame. The Format functions take plain
 * values and a buffer size, which lets them work without a console or a renderer.
 */
#include "PL3D_StatCommands.h"
#include "PL3D_Primitives.h"

#include "PL3D_World.h"

#include "PL3D_Tweaker.h"

#include "QR_Camera.h"
#include "QR_Console.h"
#include "QR_D3D10Texture.h"
#include "QR_D3D10TexturePool.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderDummy.h"
#include "QR_Surface.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	// Set by Register and not owned here. It is null until then, so the camera handlers test it
	// first, and the camera must live as long as these commands can be run.
	const QR_Camera* locCamera = nullptr;
	// The back end's draw-call count when the frame started.
	u32 locFrameStartDrawCalls = 0;

	// Reads the running total of whichever back end is active. A dynamic_cast of a null renderer
	// gives null, so having no renderer ends in the final return of 0.
	u32 locBackEndDrawCalls()
	{
		if (const auto* gl = dynamic_cast<const QR_RenderD3D10*>(QR_Render::ourRenderer))
			return gl->myDrawCallCount;
		if (dynamic_cast<const QR_RenderDummy*>(QR_Render::ourRenderer))
			return u32(QR_RenderDummy::ourDrawCallCount);
		return 0;
	}

	bool locStats(char* aText)
	{
		PL3D_StatCommands::FormatStats(PL3D_StatCommands::GetCounters(), aText, QR_Console::TEXT_SIZE);
		return true;
	}

	bool locStats2(char* aText)
	{
		PL3D_StatCommands::FormatStats2(PL3D_StatCommands::GetCounters(), aText, QR_Console::TEXT_SIZE);
		return true;
	}

	bool locConstantUploads(char* aText)
	{
		const PL3D_RenderCounters counters = PL3D_StatCommands::GetCounters();
		std::snprintf(aText, QR_Console::TEXT_SIZE, "NumConst upload: VS: %d PS: %d\n",
			s32(counters.myVertexConstantUploads), s32(counters.myPixelConstantUploads));
		return true;
	}

	bool locBatchingStats(char* aText)
	{
		const PL3D_RenderCounters counters = PL3D_StatCommands::GetCounters();
		std::snprintf(aText, QR_Console::TEXT_SIZE, "BatchDrawCalls: %d  Objects: %d", s32(counters.myBatchDrawCalls),
			s32(counters.myBatchObjects));
		return true;
	}

	// The reply goes out as two printed console lines, so the argument buffer is emptied instead
	// of filled.
	bool locVersion(char* aText)
	{
		aText[0] = 0;
		QR_Render* render = QR_Render::ourRenderer;
		const s32 sdk = render ? render->GetSDKVersion() : 0;
		// The sign bit of the SDK version marks a debug SDK and the low 31 bits are the number:
		// 0x80000007 prints as "7 (DEBUG)". The minor version is padded to four digits, giving
		// "34.0001".
		PL3D_ConsolePrintf("PL3D version %d.%04d, protocol %d. D3D version: %04x, SDK version: %d%s.", 34, 1, 126,
			render ? render->GetD3DVersion() : 0, sdk & 0x7FFFFFFF, sdk < 0 ? " (DEBUG)" : "");
		PL3D_ConsolePrintf("Built from the Torvane sources on %s %s with %s", __DATE__, __TIME__, __VERSION__);
		return true;
	}

	bool locLimitObjectUpdates(char* aText)
	{
		// The argument has to be read before the buffer is cleared, since both are the same
		// memory. Just the number 1 switches the flag on; an empty argument, 0, 2 or a word
		// switches it off.
		QR_MainObject::ourUpdateRateFlag = std::atoi(aText) == 1;
		aText[0] = 0;
		return true;
	}

	bool locReloadAllSurfaces(char* aText)
	{
		aText[0] = 0;
		(void)QR_Surface::ReloadAll();
		return true;
	}

	bool locReloadSurface(char* aText)
	{
		// False (the console's failure line) for an unknown name or a failed
		// reload; the argument stays as the buffer.
		return QR_Surface::Reload(aText);
	}

	bool locSettings(char* aText)
	{
		const QR_Render* render = QR_Render::ourRenderer;
		// Without a renderer there are no settings to print, so the reply is empty but the command
		// still counts as handled.
		if (!render)
		{
			aText[0] = 0;
			return true;
		}
		const QR_RenderSettings& s = render->mySettings;
		std::snprintf(aText, QR_Console::TEXT_SIZE,
			"res(%dx%d) vs(%d) sncFrm(%d) refR8(%d) ZFea(%d) fsaa(%d) ani(%d) texQ(%d) mmBias(%.1f) texF(%d) lod(%.1f,%.1f)",
			s.myWidth, s.myHeight, s.myVSync ? 1 : 0, s.myForceSyncFrame, s.myRefreshRate, s.myZFeather ? 1 : 0, s.myFSAA,
			s.myAnisoFilteringValue, s.myTextureQuality, f64(s.myMipMapLodBias), s.myTextureFilterMethod,
			f64(s.myGlobalLodFudgeValue), f64(s.myGlobalParticleEmitRate));
		return true;
	}

	bool locBufferSizes(char* aText)
	{
		// Both buffers must exist for the size line. The vertex buffer is shown in kilobytes
		// (65536 bytes print as 64.0kb), the index buffer as a number of indices.
		const QR_Render* render = QR_Render::ourRenderer;
		const QR_VertexBuffer* vertices = render ? render->myDynamicVertexBuffer : nullptr;
		const QR_IndexBuffer* indices = render ? render->myDynamicIndexBuffer : nullptr;
		if (!vertices || !indices)
			std::snprintf(aText, QR_Console::TEXT_SIZE, "buffers not allocated!");
		else
			std::snprintf(aText, QR_Console::TEXT_SIZE, "Internal buffer sizes: VB: %.1fkb, IB: %d num inds",
				f64(vertices->mySize) / 1024.0, indices->myIndexCount);
		return true;
	}

	bool locCameraPos(char* aText)
	{
		// Row 3 of the world matrix holds the camera's position.
		const f32* p = locCamera ? locCamera->myWorldMatrix.m[3] : nullptr;
		if (!p)
		{
			aText[0] = 0;
			return true;
		}
		// Terrain is sampled at the camera's x and z. A camera at height 30 over terrain at 12.5
		// prints "17.5 over ground"; below the terrain the figure is negative.
		const f32 ground = PL3D_Primitives::TerrainHeight(p[0], p[2]);
		std::snprintf(aText, QR_Console::TEXT_SIZE, "CameraPos: (%.1f,%.1f,%.1f) %.1f over ground", f64(p[0]), f64(p[1]),
			f64(p[2]), f64(p[1] - ground));
		return true;
	}

	bool locCameraFov(char* aText)
	{
		// The field of view is stored in radians and 57.295776 is 180 / pi, so 1.0 prints as about
		// 57.3 degrees. Without a camera it prints 0.
		std::snprintf(aText, QR_Console::TEXT_SIZE, "CameraFov: %f",
			locCamera ? f64(locCamera->myFieldOfView * 57.295776f) : 0.0);
		return true;
	}

	bool locCameraHeading(char* aText)
	{
		// Row 2 is the forward axis. Passing x before z to atan2 makes +z heading 0 and +x heading
		// 90, with results from -180 to 180 degrees.
		const f32* forward = locCamera ? locCamera->myWorldMatrix.m[2] : nullptr;
		std::snprintf(aText, QR_Console::TEXT_SIZE, "CameraHeading: %f",
			forward ? f64(std::atan2(forward[0], forward[2]) * 57.295776f) : 0.0);
		return true;
	}

	bool locDisableAll(char* aText)
	{
		// The argument says "disable", the flags below say "render", hence the inversion: 1 gives
		// false, and anything else, an empty argument included, turns the features on again.
		const bool onFlag = std::atoi(aText) != 1;
		aText[0] = 0;
		PL3D_World* world = PL3D_World::ourInstance;
		if (!world)
			return true;
		// Each listed flag gets the same value, so settings made one by one before this command
		// are lost when it is switched back.
		for (bool* flag : {&world->myRenderReflectionFlag, &world->myRenderAutopropsFlag, &world->myRenderSkyboxFlag,
				 &world->myRenderLandscapeFlag, &world->myRenderWaterFlag, &world->myRenderUnitsFlag,
				 &world->myRenderPropsFlag, &world->myRenderProjectilesFlag, &world->myRenderTracksFlag,
				 &world->myRenderDeathEffectsFlag, &world->myRenderCloudsFlag, &world->myShadowsEnableFlag})
			*flag = onFlag;
		// This flag disables where the others enable, so it takes the opposite value.
		world->myRoadsDisableAllFlag = !onFlag;
		return true;
	}

	bool locLimitEmitterUpdates(char* aText)
	{
		QR_GenericParticleEmittor::ourLimitLoddedUpdatesFlag = std::atoi(aText) == 1;
		aText[0] = 0;
		return true;
	}

	bool locClock(char* aText)
	{
		const std::time_t now = std::time(nullptr);
		// localtime_r fills this local struct instead of the static one that localtime shares
		// between callers.
		std::tm local = {};
		(void)localtime_r(&now, &local);
		PL3D_StatCommands::FormatClock(local, aText, QR_Console::TEXT_SIZE);
		return true;
	}
}

void PL3D_StatCommands::BeginFrame()
{
	// Draw calls made before this point belong to the previous frame's count.
	locFrameStartDrawCalls = locBackEndDrawCalls();
}

PL3D_RenderCounters PL3D_StatCommands::GetCounters()
{
	PL3D_RenderCounters counters;
	// Unsigned subtraction stays right when the total wraps: a start of 4294967290 and a present
	// total of 4 give 10.
	counters.myDrawCalls = locBackEndDrawCalls() - locFrameStartDrawCalls;
	if (dynamic_cast<const QR_RenderD3D10*>(QR_Render::ourRenderer))
	{
		// These totals are memory in use, not per-frame figures, so nothing is subtracted. The
		// dummy back end fills in texture bytes alone; pooled and mesh bytes stay 0 there.
		counters.myTextureBytes = QR_D3D10_Texture::ourTextureMemory;
		counters.myPooledTextureBytes = QR_D3D10TexturePool::ourPooledBytes;
		counters.myMeshBytes = QR_RenderD3D10::ourVertexBufferBytes + QR_RenderD3D10::ourIndexBufferBytes;
	}
	else if (dynamic_cast<const QR_RenderDummy*>(QR_Render::ourRenderer))
		counters.myTextureBytes = s64(QR_RenderDummy::ourTextureMemory.load());
	return counters;
}

void PL3D_StatCommands::FormatStats(const PL3D_RenderCounters& aCounters, char* aText, u32 aSize)
{
	// Byte totals are scaled by 2^20, so 3145728 bytes print as 3.0mb, while vertex and triangle
	// counts use integer division and drop the rest: 1999 triangles print as 1k.
	const f64 mib = 1.0 / f64(1 << 20);
	std::snprintf(aText, aSize,
		"DrawCall: %d  TrFrm: %dk (%dk) Tri: %dk  Tex: %.1fmb, PoolTex: %.1fmb Mesh: %.1fmb  DynUpload: %.1fkb\n",
		s32(aCounters.myDrawCalls), s32(aCounters.myTransformedVertices[0] / 1000),
		s32(aCounters.myTransformedVertices[1] / 1000), s32(aCounters.myTriangles / 1000),
		f64(aCounters.myTextureBytes) * mib, f64(aCounters.myPooledTextureBytes) * mib, f64(aCounters.myMeshBytes) * mib,
		f64(aCounters.myDynamicUploadBytes) / 1024.0);
}

void PL3D_StatCommands::FormatStats2(const PL3D_RenderCounters& aCounters, char* aText, u32 aSize)
{
	std::snprintf(aText, aSize, "Particles: %d Objs: [%d/%d] UpdateLod: %d\n", s32(aCounters.myParticles),
		s32(aCounters.myObjects[0]), s32(aCounters.myObjects[1]), s32(aCounters.myLodUpdates));
}

void PL3D_StatCommands::FormatClock(const std::tm& aTime, char* aText, u32 aSize)
{
	// std::tm counts years from 1900 and months from 0, so tm_year 100 with tm_mon 0 prints
	// "2000-01".
	std::snprintf(aText, aSize, "%i-%02d-%02d %02d:%02d:%02d", aTime.tm_year + 1900, aTime.tm_mon + 1, aTime.tm_mday,
		aTime.tm_hour, aTime.tm_min, aTime.tm_sec);
}

void PL3D_StatCommands::Register(QR_Console& aConsole, const QR_Camera* aMainCamera)
{
	// A later call replaces the camera for the three camera commands. Null is accepted: CameraPos
	// then replies with nothing, the other two with 0.
	locCamera = aMainCamera;
	aConsole.AddCommand("QR_Settings", &locSettings);
	aConsole.AddCommand("QR_InternalBufferSizes", &locBufferSizes);
	aConsole.AddCommand("CameraPos", &locCameraPos);
	aConsole.AddCommand("CameraFov", &locCameraFov);
	aConsole.AddCommand("CameraHeading", &locCameraHeading);
	aConsole.AddCommand("DisableAllPL3D", &locDisableAll);
	aConsole.AddCommand("LimitLoddedPEUpdates", &locLimitEmitterUpdates);
	aConsole.AddCommand("Time.Clock", &locClock);
	aConsole.AddCommand("PL3DVersion", &locVersion);
	aConsole.AddCommand("3dstats", &locStats);
	aConsole.AddCommand("3dstats2", &locStats2);
	aConsole.AddCommand("QR_NumConstUploads", &locConstantUploads);
	aConsole.AddCommand("QR_BatchingStats", &locBatchingStats);
	aConsole.AddCommand("LimitLoddedUpdates", &locLimitObjectUpdates);
	aConsole.AddCommand("ReloadAllSurfaces", &locReloadAllSurfaces);
	aConsole.AddCommand("ReloadSurface", &locReloadSurface);
}
