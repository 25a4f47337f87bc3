/*
 * Draws the sun's disc and flares and measures how much of the disc the scene hides. RenderSunDisc
 * flips the frame parity, works out the axes, positions and facing factor and reads the full pixel
 * count. RenderOcclusion reads the second count at the same parity and turns the pair into the
 * visibility factor, which the flares then follow through their own eased levels. RenderSunDisc
 * has to come first in a frame, because the later passes use its parity and placement. All three
 * do nothing unless PrivReady holds.
 */
#include "TV3D_Sun.h"

#include "TV3D_ConsoleVariables.h"

#include "Ice.h"
#include "IceBag.h"
#include "QC_Bag.h"
#include "QC_Debug.h"
#include "QR_Camera.h"
#include "QR_Console.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>

namespace
{
	const char* const locSunVariableNames[5] = {"Sun.myFullVisibilityPixelCount", "Sun.myOccludedVisibilityPixelCount",
		"Sun.myVisibilityFactor", "Sun.myExtraOcclusion", "Sun.Enable"};

	// The shimmer's own sequence (a 31-bit linear congruential generator
	// giving 0..32767 like the C library's), so that the sun never draws
	// from the game's generator and a picture repeats from run to run.
	u32 locSunShimmerState = 12345u;
	s32 locSunShimmerRandom()
	{
		// Unsigned arithmetic wraps at 2^32 by definition. Bits 16 to 30 are taken because the low
		// bits of such a generator repeat quickly: the first call from state 12345 gives 21468.
		locSunShimmerState = locSunShimmerState * 1103515245u + 12345u;
		return s32((locSunShimmerState >> 16) & 0x7FFFu);
	}

	// Restores the renderer's update-rate switch at the end of a pass.
	struct locSunUpdateRateOff
	{
		// The initialiser runs before the constructor's body, so this holds the value from before
		// the switch is cleared.
		bool mySaved = QR_MainObject::ourUpdateRateFlag;
		locSunUpdateRateOff() { QR_MainObject::ourUpdateRateFlag = false; }
		~locSunUpdateRateOff() { QR_MainObject::ourUpdateRateFlag = mySaved; }
	};

	f32 locSunDot(const f32* aA, const f32* aB) { return aA[0] * aB[0] + aA[1] * aB[1] + aA[2] * aB[2]; }
}

// --- SunObject ---

TV3D_Sun::SunObject::SunObject(QR_MainObject* aModel)
	: myModel(aModel)
{
	// The phase starts between 0 and 40.95 radians and the speed between 12 and 13.5, so flares
	// with the same set-up do not shimmer in step.
	myShimmerPhase = f32(locSunShimmerRandom() & 4095) * 0.01f;
	myShimmerSpeed = 12.0f + 1.5f * f32(locSunShimmerRandom()) / 32767.0f;
}

// Defined here, where QR_MainObject is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete the model.
TV3D_Sun::SunObject::~SunObject() = default;

bool TV3D_Sun::SunObject::Setup(const QC_Bag& aSetup)
{
	const QC_Bag file = aSetup.GetMember("myFile", QC_Bag::FAIL_LOG);
	const char* name = file.IsValid() ? file.GetValue() : "";
	if (!name || !*name)
		name = "<no filename>";
	else
		myModel.reset(PrivLoadModel(name));
	if (!myModel)
	{
		QC_ERROR("Sun init error - could not load '%s'", name);
		return false;
	}
	// The two arrays are matched by index, so a new entry goes at the same place in both.
	f32* const fields[12] = {&myLowLimit, &myHighLimit, &myMinSizeX, &myMinSizeY, &myMaxSizeX, &myMaxSizeY, &myMinAlpha,
		&myMaxAlpha, &myGrowSpeed, &myDecaySpeed, &myExponent, &myDazzleFactor};
	const char* const names[12] = {"myLowLimit", "myHighLimit", "myMinSizeX", "myMinSizeY", "myMaxSizeX", "myMaxSizeY",
		"myMinAlpha", "myMaxAlpha", "myGrowSpeed", "myDecaySpeed", "myExponent", "myDazzleFactor"};
	// A missing entry falls back to 0, not to the header's default. Without myGrowSpeed, for
	// example, the level never leaves 0.
	for (s32 i = 0; i < 12; ++i)
		*fields[i] = aSetup.GetMemberValueFloat(names[i], QC_Bag::FAIL_LOG, 0.0f);
	// Both shimmer values are optional: when absent, the default magnitude and the speed drawn by
	// the constructor stay.
	if (aSetup.GetMember("myShimmerMagnitude", QC_Bag::FAIL_SILENT).IsValid())
		myShimmerMagnitude = aSetup.GetMemberValueFloat("myShimmerMagnitude", QC_Bag::FAIL_SILENT, myShimmerMagnitude);
	if (aSetup.GetMember("myShimmerSpeed", QC_Bag::FAIL_SILENT).IsValid())
		myShimmerSpeed = aSetup.GetMemberValueFloat("myShimmerSpeed", QC_Bag::FAIL_SILENT, myShimmerSpeed);
	return true;
}

f32 TV3D_Sun::SunObject::Step(f32 aVisibility, f32 aFacing, f32 aSeconds)
{
	// A flare whose limits meet switches at the low limit.
	const f32 span = myHighLimit - myLowLimit;
	// With limits 0.2 and 1, a visibility of 0.6 gives a target of 0.5.
	f32 target = span != 0.0f ? (aVisibility - myLowLimit) / span : (aVisibility >= myLowLimit ? 1.0f : 0.0f);
	target = std::clamp(target, 0.0f, 1.0f);
	const f32 speed = target > myLevel ? myGrowSpeed : myDecaySpeed;
	// Capped at 1 so that a long frame lands on the target instead of overshooting. At speed 30
	// and 0.01 seconds the step is 0.3, which takes a level from 0 to 0.15 for a target of 0.5.
	const f32 step = std::min(speed * aSeconds, 1.0f);
	myLevel = std::clamp(myLevel + (target - myLevel) * step, 0.0f, 1.0f);
	// Looking at the sun can lift the strength above 1: level 1, facing 1 and a dazzle factor of
	// 0.5 give 1.5.
	f32 strength = std::pow(myLevel, myExponent) * (myDazzleFactor * aFacing + 1.0f);
	myShimmerPhase = std::fmod(myShimmerPhase + myShimmerSpeed * aSeconds, 6.2831854820251465f);
	const f32 p = myShimmerPhase;
	// The four sines together stay within -4..4, so the quarter keeps this factor within 1 plus or
	// minus the magnitude: 0.975 to 1.025 by default.
	strength *= 1.0f
		+ myShimmerMagnitude * 0.25f
			* (std::sin(2.72f * p + 3.0f) + std::sin(2.12f * p + 2.0f) + std::sin(1.7f * p + 1.0f) + std::sin(p));
	return strength;
}

void TV3D_Sun::SunObject::Render(const TV3D_Sun& aSun, f32 aSeconds)
{
	// Runs before the early returns, so the level and the shimmer go on even while nothing is
	// drawn.
	const f32 strength = Step(aSun.myVisibilityFactor, aSun.myFacingFactor, aSeconds);
	if (!(strength > 0.0f) || !myModel)
		return;
	const f32 alpha = myMinAlpha + (myMaxAlpha - myMinAlpha) * strength;
	if (!(alpha > 0.0f))
		return;
	// An alpha of 0.5 gives 128, and 1 gives 256, which is held at 255. Below 1/256 it truncates
	// to 0 and the flare is skipped.
	const u32 alphaByte = alpha * 256.0f > 255.0f ? 255u : u32(alpha * 256.0f);
	if (alphaByte == 0)
		return;
	// Only the alpha is capped; a strength above 1 takes the size past its maximum.
	const f32 sizeX = (myMinSizeX + (myMaxSizeX - myMinSizeX) * strength) * aSun.myMaxSizeScale;
	const f32 sizeY = (myMinSizeY + (myMaxSizeY - myMinSizeY) * strength) * aSun.myMaxSizeScale;
	myModel->SetColor(0xFFFFFFu, -1);
	myModel->SetAlpha(alphaByte, -1);
	myModel->myColor = (alphaByte << 24) | 0xFFFFFFu;
	const auto& o = aSun.myOrientation;
	const f32 right[3] = {o[0][0] * sizeX, o[0][1] * sizeX, o[0][2] * sizeX};
	const f32 up[3] = {o[1][0] * sizeY, o[1][1] * sizeY, o[1][2] * sizeY};
	const f32 backward[3] = {o[2][0], o[2][1], o[2][2]};
	PrivPlace(*myModel, right, up, backward, aSun.myFlarePosition);
	QR_Render* renderer = QR_Render::ourRenderer;
	QR_RenderStates states;
	// Flares stand close to the camera, so writing their depth would hide whatever is drawn behind
	// them later.
	states.myDepthWriteFlag = false;
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL);
	// Raised for this draw alone, so that the model does not replace the states set above.
	myModel->myKeepRenderStates = true;
	myModel->Render(0xFFFFFFFFu);
	myModel->myKeepRenderStates = false;
}

// --- TV3D_Sun ---

TV3D_Sun::TV3D_Sun()
{
	// A direction of length 1 to start with, until SetDirection is called.
	const f32 d = 1.0f / std::sqrt(3.0f);
	myDirection[0] = myDirection[1] = myDirection[2] = d;
	if (QR_Console* console = QR_Console::ourConsole)
	{
		console->AddVariable(locSunVariableNames[0], &myFullVisibilityPixelCount);
		console->AddVariable(locSunVariableNames[1], &myOccludedVisibilityPixelCount);
		console->AddVariable(locSunVariableNames[2], &myVisibilityFactor);
		console->AddVariable(locSunVariableNames[3], &myExtraOcclusion);
		console->AddVariable(locSunVariableNames[4], &myEnabled);
	}
}

TV3D_Sun::~TV3D_Sun()
{
	// The console holds addresses of this object's members, so the entries go before the members
	// do.
	for (const char* name : locSunVariableNames)
		TV3D_ConsoleVariables::Remove(name);
	Release();
}

void TV3D_Sun::Release()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	for (s32* queries : {myReferenceQueries, myOcclusionQueries})
		for (s32 i = 0; i < 2; ++i)
		{
			if (queries[i] >= 0 && renderer)
				renderer->ReleaseOcclusionQuery(queries[i]);
			// Reset even without a renderer, so a second Release has nothing left to free.
			queries[i] = -1;
		}
	myEarlyFlares.clear();
	myPreBloomFlares.clear();
	myFlares.clear();
	myDisc.reset();
}

void TV3D_Sun::CreateFromIce(const Ice* aNode)
{
	Create(aNode ? IceBag::Wrap(aNode) : QC_Bag());
}

void TV3D_Sun::Create(const QC_Bag& aSetup)
{
	// 1. - 2.
	Release();
	if (QR_Render* renderer = QR_Render::ourRenderer)
		for (s32* queries : {myReferenceQueries, myOcclusionQueries})
		{
			for (s32 i = 0; i < 2; ++i)
				queries[i] = renderer->CreateOcclusionQuery();
			// The parity starts at 0, so the first frame uses index 1 and the second reads index 0
			// before any disc was drawn in it. The empty begin and end give that read a finished
			// query.
			if (queries[0] >= 0)
			{
				renderer->BeginOcclusionQuery(queries[0]);
				renderer->EndOcclusionQuery(queries[0]);
			}
		}
	// 3.
	myFullVisibilityPixelCount = -1;
	myOccludedVisibilityPixelCount = -1;
	myVisibilityFactor = 0.0f;
	myFacingFactor = 0.0f;
	myExtraOcclusion = 0.0f;
	// 4. - 5.
	if (!aSetup.IsValid())
		return;
	const QC_Bag coin = aSetup.GetMember("myCoinFile", QC_Bag::FAIL_SILENT);
	const char* coinFile = coin.IsValid() ? coin.GetValue() : "";
	// Without a disc file the flare lists are not read either; the same holds when the disc model
	// fails to load.
	if (!coinFile || !*coinFile)
		return;
	// 6. - 7.
	QR_MainObject* model = PrivLoadModel(coinFile);
	if (!model)
	{
		QC_ERROR("Sun init failed - could not load '%s'", coinFile);
		return;
	}
	myDisc = std::make_unique<SunObject>(model);
	// The disc is drawn by PrivDrawDisc and not by SunObject::Render, so of its size, limit and
	// alpha settings only the maximum size is used.
	myDisc->myMinSizeX = myDisc->myMinSizeY = 0.0f;
	myDisc->myMaxSizeX = aSetup.GetMemberValueFloat("myCoinSizeX", QC_Bag::FAIL_LOG, 0.0f);
	myDisc->myMaxSizeY = aSetup.GetMemberValueFloat("myCoinSizeY", QC_Bag::FAIL_LOG, 0.0f);
	// 8.
	const char* const lists[3] = {"myEarlyFlareSetupList", "myPreBloomFlareSetupList", "myFlareSetupList"};
	std::vector<std::unique_ptr<SunObject>>* const targets[3] = {&myEarlyFlares, &myPreBloomFlares, &myFlares};
	for (s32 l = 0; l < 3; ++l)
	{
		const QC_Bag list = aSetup.GetMember(lists[l], QC_Bag::FAIL_SILENT);
		for (u32 i = 0; list.IsValid() && i < list.GetNumMembers(); ++i)
		{
			auto flare = std::make_unique<SunObject>(nullptr);
			// A flare that fails its set-up is dropped; the rest of the list still loads.
			if (flare->Setup(list.GetMemberAtIndex(i)))
				targets[l]->push_back(std::move(flare));
		}
	}
}

void TV3D_Sun::SetDirection(f32 anX, f32 aY, f32 aZ)
{
	myDirection[0] = anX;
	myDirection[1] = aY;
	myDirection[2] = aZ;
}

f32 TV3D_Sun::ComputeVisibility(s32 aFullCount, s32 anOccludedCount, f32 aPrevious, f32& anExtraOcclusion,
	f32 aSeconds)
{
	// With 500 of 2000 pixels left and an extra occlusion of 0.2, the result is 0.25 * 0.8 = 0.2.
	// When the full count is 0, a previous 0.5 fades to 0.484 after 0.016 seconds instead of
	// dropping at once. The ratio is not capped here; Step clamps the target it makes from it.
	const f32 ratio =
		aFullCount != 0 ? f32(anOccludedCount) / f32(aFullCount) : std::max(aPrevious - aSeconds, 0.0f);
	anExtraOcclusion = std::clamp(anExtraOcclusion, 0.0f, 1.0f);
	return (1.0f - anExtraOcclusion) * ratio;
}

s32 TV3D_Sun::ReadCount(s32 aQuery, s32 aPendingCount)
{
	if (aPendingCount == -1)
		return 0;
	QR_Render* renderer = QR_Render::ourRenderer;
	const s32 count = renderer ? renderer->GetOcclusionQueryResult(aQuery) : 0;
	return std::max(count, 0);
}

QR_MainObject* TV3D_Sun::PrivLoadModel(const char* aFile)
{
	QR_MainObject* model = QR_MainObject::Create(aFile, QR_LOADFLAG_ALL);
	if (model)
	{
		// Drawn at once, because a draw put off until later would fall outside the occlusion query
		// that PrivDrawDisc opens around it.
		model->myDrawImmediately = true;
		model->myNoDistanceCull = true;
		// Instances pose and draw only the bones of a playing motion.
		(void)model->PlayAnimation(QR_MakeAnimationId("STND"), -1, false, false);
	}
	return model;
}

void TV3D_Sun::PrivPlace(QR_MainObject& aModel, const f32 (&aRight)[3], const f32 (&anUp)[3],
	const f32 (&aBackward)[3], const f32 (&aPosition)[3])
{
	QC_Matrix44& m = aModel.myMatrix;
	// Rows 0 to 2 are the axes and row 3 is the position, the same layout RenderSunDisc reads from
	// the camera's matrix.
	for (s32 c = 0; c < 3; ++c)
	{
		m.m[0][c] = aRight[c];
		m.m[1][c] = anUp[c];
		m.m[2][c] = aBackward[c];
		m.m[3][c] = aPosition[c];
	}
	m.m[0][3] = m.m[1][3] = m.m[2][3] = 0.0f;
	m.m[3][3] = 1.0f;
	aModel.Update(m, false);
}

bool TV3D_Sun::PrivReady() const
{
	// The passes use the renderer and the current view without further null checks, so each asks
	// here first.
	return myEnabled != 0 && QR_Render::ourRenderer && QR_View::ourCurrentView;
}

void TV3D_Sun::PrivDrawDisc(s32 aQuery)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (aQuery >= 0)
	{
		renderer->BeginOcclusionQuery(aQuery);
		myDisc->myModel->Render(0xFFFFFFFFu);
		renderer->EndOcclusionQuery(aQuery);
	}
	else
		myDisc->myModel->Render(0xFFFFFFFFu);
}

void TV3D_Sun::PrivRenderList(std::vector<std::unique_ptr<SunObject>>& aList, f32 aSeconds)
{
	// The early flares are drawn before RenderOcclusion and so follow the previous frame's
	// visibility factor; the other two lists follow this frame's.
	for (const std::unique_ptr<SunObject>& flare : aList)
		flare->Render(*this, aSeconds);
}

void TV3D_Sun::RenderSunDisc(f32 aSeconds)
{
	if (!PrivReady())
		return;
	locSunUpdateRateOff updateRate;
	// 1. - 3.
	myFrameParity ^= 1;
	const QR_Camera& camera = QR_View::ourCurrentView->myCamera;
	const f32* right = camera.myWorldMatrix.m[0];
	const f32* up = camera.myWorldMatrix.m[1];
	const f32* forward = camera.myWorldMatrix.m[2];
	const f32* position = camera.myWorldMatrix.m[3];
	for (s32 c = 0; c < 3; ++c)
	{
		myOrientation[0][c] = right[c];
		myOrientation[1][c] = up[c];
		myOrientation[2][c] = -forward[c];
		// The direction is where the light travels, so the sun lies against it. With direction (0,
		// -1, 0) and a far plane of 1000, the disc stands 900 units above the camera, inside the
		// far plane.
		myDiscPosition[c] = position[c] - myDirection[c] * (0.9f * camera.myFarPlane);
		myFlarePosition[c] = position[c] - myDirection[c] * 20.0f;
	}
	const f32 d = -locSunDot(myDirection, forward);
	// The high power keeps the glare to a narrow cone: a cosine of 1 gives 1, 0.98 about 0.49 and
	// 0.9 about 0.03. With the sun behind the camera it is 0.
	myFacingFactor = d < 0.0f ? 0.0f : std::pow(d, 35.0f);
	// 4.
	if (myDisc && myDisc->myModel)
	{
		const f32 sizeX = myDisc->myMaxSizeX * myDiscSizeScale;
		const f32 sizeY = myDisc->myMaxSizeY * myDiscSizeScale;
		const f32 r[3] = {myOrientation[0][0] * sizeX, myOrientation[0][1] * sizeX, myOrientation[0][2] * sizeX};
		const f32 u[3] = {myOrientation[1][0] * sizeY, myOrientation[1][1] * sizeY, myOrientation[1][2] * sizeY};
		const f32 b[3] = {myOrientation[2][0], myOrientation[2][1], myOrientation[2][2]};
		// A disc with zero alpha keeps its last placement, but the query and the draw still run.
		if (myDisc->myModel->myColor & 0xFF000000u)
			PrivPlace(*myDisc->myModel, r, u, b, myDiscPosition);
		// The old result has to be read before PrivDrawDisc begins the same query again.
		const s32 query = myReferenceQueries[myFrameParity];
		if (query >= 0)
			myFullVisibilityPixelCount = ReadCount(query, myFullVisibilityPixelCount);
		PrivDrawDisc(query);
	}
	// 5.
	PrivRenderList(myEarlyFlares, aSeconds);
}

void TV3D_Sun::RenderOcclusion(f32 aSeconds)
{
	if (!PrivReady())
		return;
	locSunUpdateRateOff updateRate;
	QR_Render* renderer = QR_Render::ourRenderer;
	// 1.
	(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
	// 2. - 3.
	if (myDisc && myDisc->myModel)
	{
		const s32 query = myOcclusionQueries[myFrameParity];
		if (query >= 0)
		{
			myOccludedVisibilityPixelCount = ReadCount(query, myOccludedVisibilityPixelCount);
			myVisibilityFactor = ComputeVisibility(myFullVisibilityPixelCount, myOccludedVisibilityPixelCount,
				myVisibilityFactor, myExtraOcclusion, aSeconds);
		}
		PrivDrawDisc(query);
	}
	else
	{
		// With no disc to measure, the flares count the sun as fully visible, and the clouds'
		// cover is dropped.
		myExtraOcclusion = 0.0f;
		myOccludedVisibilityPixelCount = myFullVisibilityPixelCount;
		myVisibilityFactor = 1.0f;
	}
	// 4.
	PrivRenderList(myPreBloomFlares, aSeconds);
	(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_COLOR_WRITE);
}

void TV3D_Sun::RenderFlares(f32 aSeconds)
{
	if (!PrivReady())
		return;
	locSunUpdateRateOff updateRate;
	PrivRenderList(myFlares, aSeconds);
}
