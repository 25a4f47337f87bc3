// The world's tuning and statistics commands whose subsystems exist: the 3D
// overview, the fog distances, the sky box factor, the specular modifier,
// the death-effect lifetime override and the field of view. Registered with
// the world's console sweep.
#include "PL3D_World.h"

#include "AutoProp.h"
#include "PL3D_Environment_StandIn.h"
#include "PL3D_WorldConsole.h"

#include "QR_Console.h"
#include "QR_View.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
	bool locIsEmpty(const char* aText)
	{
		for (; *aText; ++aText)
			if (*aText != ' ' && *aText != '\t')
				return false;
		return true;
	}

	bool locMegamap3DState(char* anArguments)
	{
		if (locIsEmpty(anArguments))
		{
			std::snprintf(anArguments, QR_Console::TEXT_SIZE, "usage: Megamap3DState 0/1");
			return true;
		}
		const bool onFlag = std::atoi(anArguments) != 0;
		anArguments[0] = 0;
		if (PL3D_World::ourInstance)
			PL3D_World::ourInstance->SetMegamap3DState(onFlag);
		return true;
	}

	bool locSetFogDistances(char* anArguments)
	{
		PL3D_Environment_StandIn* environment = PL3D_Environment_StandIn::ourInstance;
		f32 start = 0.0f, end = 0.0f, threshold = 0.0f, exponent = 0.0f;
		if (environment && std::sscanf(anArguments, "%f %f %f %f", &start, &end, &threshold, &exponent) == 4)
		{
			environment->myFogStart = std::min(start, end);
			environment->myFogEnd = end;
			environment->myFogThreshold = threshold;
			environment->myFogExponent = std::clamp(exponent, 0.2f, 8.0f);
			// The mood manager's current mood is marked unset once moods exist.
		}
		const PL3D_Environment_StandIn shown = environment ? *environment : PL3D_Environment_StandIn();
		std::snprintf(anArguments, QR_Console::TEXT_SIZE,
			"usage example: SetFogDistances 100 1000 0.0 2.0\ncurrent values: start=%.1f, end=%.1f thres=%.2f exp=%.2f",
			shown.myFogStart, shown.myFogEnd, shown.myFogThreshold, shown.myFogExponent);
		return true;
	}

	bool locSetSkyboxMoveFactor(char* anArguments)
	{
		f32 factor = 0.0f;
		if (PL3D_Environment_StandIn::ourInstance && std::sscanf(anArguments, "%f", &factor) == 1)
			PL3D_Environment_StandIn::ourInstance->mySkyboxMoveFactor = factor;
		anArguments[0] = 0;
		return true;
	}

	bool locSetGlobalSpecModifier(char* anArguments)
	{
		if (locIsEmpty(anArguments))
		{
			std::snprintf(anArguments, QR_Console::TEXT_SIZE, "usage: SetGlobalSpecStrength <-1.0 - 10.0> (art default is 0.0)");
			return true;
		}
		const f32 value = std::clamp(f32(std::atof(anArguments)), -1.0f, 32.0f);
		if (PL3D_Environment_StandIn::ourInstance)
			PL3D_Environment_StandIn::ourInstance->myGlobalSpecModifier = value;
		anArguments[0] = 0;
		return true;
	}

	bool locOverrideDeathEffectLifeTime(char* anArguments)
	{
		f32& lifetime = PL3D_RenderTuning::ourTuning.myOverrideDeathEffectLifeTime;
		lifetime = f32(std::atof(anArguments));
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "Set override to %f", lifetime);
		return true;
	}

	bool locFovAndLodScale(char* anArguments)
	{
		anArguments[0] = 0;
		const PL3D_World* world = PL3D_World::ourInstance;
		if (!world || !world->GetView())
			return true;
		const QR_View& view = *world->GetView();
		std::snprintf(anArguments, QR_Console::TEXT_SIZE,
			"PL3D_World::myView.myCamera.myFov %f PL3D_World::myView.myLodScaleFactor %f ",
			view.myCamera.myFieldOfView * 57.29578f, view.myLodScale);
		return true;
	}
}

void PL3D_RegisterWorldCommands(QR_Console& aConsole)
{
	aConsole.AddCommand("Megamap3DState", &locMegamap3DState);
	aConsole.AddCommand("SetFogDistances", &locSetFogDistances);
	aConsole.AddCommand("SetSkyboxMoveFactor", &locSetSkyboxMoveFactor);
	aConsole.AddCommand("SetGlobalSpecModifier", &locSetGlobalSpecModifier);
	aConsole.AddCommand("PL3DOverrideDeathEffectLifeTime", &locOverrideDeathEffectLifeTime);
	aConsole.AddCommand("PL3DWorldFovAndLodScale", &locFovAndLodScale);
	aConsole.AddCommand("AutoPropStats", &AutoProp::StatisticsCommand);
}
