/*
 * Passes the sky's steps on to the clouds and the sun, skipping whichever is null. RenderFirst and
 * RenderSecond record on the clouds manager whether the camera is above the cloud altitude, and
 * RenderLast reads those two flags, so a frame has to call them in that order. The clouds' sun
 * occlusion travels to the sun inside RenderFirst.
 */
#include "TV3D_SkyPasses.h"

#include "TV3D_CloudsManager.h"
#include "TV3D_MoodManager.h"
#include "TV3D_Sun.h"

#include "QI_Time.h"

void TV3D_SkyPasses::ReadMoods(TV3D_Sun* aSun, TV3D_CloudsManager* aClouds)
{
	TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance();
	if (!moods || !moods->myEnabledFlag)
		return;
	if (aSun)
	{
		// The result goes back into the field that was passed in, so one update's value is the
		// next one's input.
		aSun->myMaxSizeScale = moods->GetDecimal("mySun.myMaxSizeScale", aSun->myMaxSizeScale);
		aSun->myDiscSizeScale = moods->GetDecimal("mySun.myCoinSizeScale", aSun->myDiscSizeScale);
	}
	if (aClouds)
		aClouds->myWindSpeedScale = moods->GetDecimal("myCloud.myWindSpeedScale", aClouds->myWindSpeedScale);
}

void TV3D_SkyPasses::RenderLightShafts(TV3D_CloudsManager* aClouds, const TV3D_SkyFrame& aFrame)
{
	// A frame left at its default cutoff of 2 draws no shafts.
	if (aClouds && aFrame.myShaftCutoff < 1.0f && !aFrame.myMegamapFlag)
		aClouds->RenderLightShafts(nullptr, aFrame.myLightDirection, aFrame.myShaftCutoff, false);
}

void TV3D_SkyPasses::RenderFirst(TV3D_CloudsManager* aClouds, TV3D_Sun* aSun, const TV3D_SkyFrame& aFrame)
{
	if (aClouds)
	{
		aClouds->Update(aFrame.myWind);
		aClouds->myAlphaCapFlag = aFrame.myMegamapFlag;
		aClouds->myAboveFirstFlag = aFrame.myCameraHeight > aClouds->GetCloudAltitude();
		// Layers skipped here are drawn by RenderLast, which tests the same flag.
		if (!aClouds->myAboveFirstFlag)
			aClouds->Render(aFrame.myLightDirection, aFrame.myLightColor, 0);
	}
	if (aSun)
	{
		aSun->SetDirection(aFrame.myLightDirection[0], aFrame.myLightDirection[1], aFrame.myLightDirection[2]);
		aSun->SetExtraOcclusion(aClouds ? aClouds->mySunOcclusion : 0.0f);
		// Cleared once handed over, so old cover is not applied again next frame.
		if (aClouds)
			aClouds->mySunOcclusion = 0.0f;
		aSun->RenderSunDisc(QI_Time::ourElapsedTime);
	}
}

void TV3D_SkyPasses::RenderSunOcclusion(TV3D_Sun* aSun)
{
	if (aSun)
		aSun->RenderOcclusion(QI_Time::ourElapsedTime);
}

void TV3D_SkyPasses::RenderSecond(TV3D_CloudsManager* aClouds, const TV3D_SkyFrame& aFrame)
{
	if (!aClouds)
		return;
	aClouds->myAboveSecondFlag = aFrame.myCameraHeight > aClouds->GetCloudAltitude();
	if (!aClouds->myAboveSecondFlag)
		aClouds->Render(aFrame.myLightDirection, aFrame.myLightColor, 1);
}

void TV3D_SkyPasses::RenderLast(TV3D_CloudsManager* aClouds, const TV3D_SkyFrame& aFrame)
{
	if (!aClouds)
		return;
	// Seen from above the order reverses: key 2, then 1, then 0.
	aClouds->Render(aFrame.myLightDirection, aFrame.myLightColor, 2);
	if (aClouds->myAboveSecondFlag)
		aClouds->Render(aFrame.myLightDirection, aFrame.myLightColor, 1);
	if (aClouds->myAboveFirstFlag)
		aClouds->Render(aFrame.myLightDirection, aFrame.myLightColor, 0);
}

void TV3D_SkyPasses::RenderFlares(TV3D_Sun* aSun)
{
	if (aSun)
		aSun->RenderFlares(QI_Time::ourElapsedTime);
}
