#include "PL3D_StatCommands.h"
#include "PL3D_Primitives.h"

#include "PL3D_World.h"

#include "QR_Camera.h"
#include "QR_Console.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_Render.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	const QR_Camera* locCamera = nullptr;

	bool locSettings(char* aText)
	{
		const QR_Render* render = QR_Render::ourRenderer;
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
		const f32* p = locCamera ? locCamera->myWorldMatrix.m[3] : nullptr;
		if (!p)
		{
			aText[0] = 0;
			return true;
		}
		const f32 ground = PL3D_Primitives::TerrainHeight(p[0], p[2]);
		std::snprintf(aText, QR_Console::TEXT_SIZE, "CameraPos: (%.1f,%.1f,%.1f) %.1f over ground", f64(p[0]), f64(p[1]),
			f64(p[2]), f64(p[1] - ground));
		return true;
	}

	bool locCameraFov(char* aText)
	{
		std::snprintf(aText, QR_Console::TEXT_SIZE, "CameraFov: %f",
			locCamera ? f64(locCamera->myFieldOfView * 57.295776f) : 0.0);
		return true;
	}

	bool locCameraHeading(char* aText)
	{
		const f32* forward = locCamera ? locCamera->myWorldMatrix.m[2] : nullptr;
		std::snprintf(aText, QR_Console::TEXT_SIZE, "CameraHeading: %f",
			forward ? f64(std::atan2(forward[0], forward[2]) * 57.295776f) : 0.0);
		return true;
	}

	bool locDisableAll(char* aText)
	{
		const bool onFlag = std::atoi(aText) != 1;
		aText[0] = 0;
		PL3D_World* world = PL3D_World::ourInstance;
		if (!world)
			return true;
		for (bool* flag : {&world->myRenderReflectionFlag, &world->myRenderAutopropsFlag, &world->myRenderSkyboxFlag,
				 &world->myRenderLandscapeFlag, &world->myRenderWaterFlag, &world->myRenderUnitsFlag,
				 &world->myRenderPropsFlag, &world->myRenderProjectilesFlag, &world->myRenderTracksFlag,
				 &world->myRenderDeathEffectsFlag, &world->myRenderCloudsFlag, &world->myShadowsEnableFlag})
			*flag = onFlag;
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
		std::tm local = {};
		(void)localtime_r(&now, &local);
		PL3D_StatCommands::FormatClock(local, aText, QR_Console::TEXT_SIZE);
		return true;
	}
}

void PL3D_StatCommands::FormatClock(const std::tm& aTime, char* aText, u32 aSize)
{
	std::snprintf(aText, aSize, "%i-%02d-%02d %02d:%02d:%02d", aTime.tm_year + 1900, aTime.tm_mon + 1, aTime.tm_mday,
		aTime.tm_hour, aTime.tm_min, aTime.tm_sec);
}

void PL3D_StatCommands::Register(QR_Console& aConsole, const QR_Camera* aMainCamera)
{
	locCamera = aMainCamera;
	aConsole.AddCommand("QR_Settings", &locSettings);
	aConsole.AddCommand("QR_InternalBufferSizes", &locBufferSizes);
	aConsole.AddCommand("CameraPos", &locCameraPos);
	aConsole.AddCommand("CameraFov", &locCameraFov);
	aConsole.AddCommand("CameraHeading", &locCameraHeading);
	aConsole.AddCommand("DisableAllPL3D", &locDisableAll);
	aConsole.AddCommand("LimitLoddedPEUpdates", &locLimitEmitterUpdates);
	aConsole.AddCommand("Time.Clock", &locClock);
}
