/*
 * Runs the map-wide side of the trees: builds and tears down the manager, loads forests into it,
 * and once per frame turns the world's camera, view, sun and wind into the values the tree passes
 * read. Create calls Init, which needs the map size before it can lay out the fallback grid.
 * AddForest and SetOverridesFromZadivOrIce then supply the map's data. Update works in a fixed
 * order, since the ambient colour feeds the shadow colour and the light direction feeds the
 * camera-space lights and the light frame. ClearLists undoes the loading and serves both Destroy
 * and the destructor.
 */
#include "TV3D_SpeedTree.h"

#include "CSpeedTreeRT.h"
#include "TV3D_SpeedTreeCells.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SwayWave.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_Render.h"
#include "QR_VertexShaderKey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

bool TV3D_SpeedTree::Create()
{
	if (ourInstance)
		return false;
	ourInstance = new TV3D_SpeedTree();
	if (!ourInstance->Init())
	{
		QC_ERROR("TECHTEAM: TV3D_SpeedTree::Init() error");
		return false;
	}
	return true;
}

// ourInstance is cleared last, so code that runs during the teardown still finds the manager
// through it. The destructor calls ClearLists again, by then on emptied lists.
void TV3D_SpeedTree::Destroy()
{
	if (!ourInstance)
		return;
	TV3D_SpeedTree* manager = ourInstance;
	manager->ClearLists();
	delete manager;
	ourInstance = nullptr;
}

TV3D_SpeedTree::TV3D_SpeedTree()
{
	(void)myForests.Init(4, 4);
	(void)mySwayWaves.Init(16, 16);
	(void)myEffectTrees.Init(16, 16);
	(void)myCellScratch.Init(32, 32);
	(void)myCraterLists.Init(4, 8);
}

TV3D_SpeedTree::~TV3D_SpeedTree()
{
	ClearLists();
	PrivReleaseDrawing();
	TV3D_SpeedTreeDeleteCells(myFallbackGrid);
	myFallbackGrid = nullptr;
}

bool TV3D_SpeedTree::Init()
{
	// 1. The data model's defaults.
	myLightFrame = QC_Matrix44();
	myWindStrength = 0.25f;
	// A negative value means no override; Update takes the override from 0 upwards, so 0 can force
	// still air.
	myWindStrengthOverride = -1.0f;
	ClearOverrides();
	// 2.
	CSpeedTreeRT::SetNumWindMatrices(1);
	// 3.
	myCellSize = TV3D_SpeedTreeWorldCellSize();
	// 4. High-quality trees (multi-sector billboards) on shader level 2 and
	// above when the option asks for them; the shader defines come with the
	// tree shaders.
	// The Direct3D 10 renderer (our GL back end) reports its shader level in
	// the vertex shader settings alone.
	const QR_Render* renderer = QR_Render::ourRenderer;
	// The version's major number sits above its low 8 bits, so 0x0200 gives 2 and passes. Without
	// a renderer the flag stays false whatever the option says.
	const bool levelFlag = renderer
		&& ((renderer->myVertexShaderVersion >> 8) >= 2 || QR_VertexShaderSettings::ourSettings.myDeviceGeneration >= 10);
	myHighQualityShadersFlag = levelFlag && TV3D_SpeedTreeHighQualityOption();
	// 5.
	TV3D_SpeedTreeMapSize(myMapSize);
	// Must follow the map size call above, as the cell bounds are computed from myMapSize.
	PrivBuildFallbackGrid();
	return true;
}

// Lays nine map-sized cells around the map, with the map itself in the middle one. Index j * 3 + i
// spans (i - 1) to i map sizes along x, and likewise j along z: cell 4 covers 0 to s on both axes
// and cell 0 covers -s to 0. GetFallbackCell relies on this row-by-row order.
void TV3D_SpeedTree::PrivBuildFallbackGrid()
{
	TV3D_SpeedTreeDeleteCells(myFallbackGrid);
	myFallbackGrid = TV3D_SpeedTreeNewCells(9);
	const f32 sx = myMapSize[0], sz = myMapSize[1];
	for (s32 j = 0; j < 3; ++j)
		for (s32 i = 0; i < 3; ++i)
			TV3D_SpeedTreeSetCellBounds(*TV3D_SpeedTreeCellAtIndex(myFallbackGrid, j * 3 + i), f32(i - 1) * sx, f32(j - 1) * sz, f32(i) * sx,
				f32(j) * sz);
}

// Shifts the coordinate by one map size so that the columns start at 0. With s = 1536, x = -100
// gives 0.93 and column 0, x = 800 gives 1.52 and column 1, and x = 2000 gives 2.30 and column 2.
// Positions further out land in the edge columns. A map size of 0 or less is replaced to keep the
// division valid.
s32 TV3D_SpeedTree::GetFallbackColumn(f32 aCoordinate, s32 anAxis) const
{
	const f32 s = myMapSize[anAxis] > 0.0f ? myMapSize[anAxis] : 1536.0f;
	const f32 value = (aCoordinate + s) / s;
	// Written as a negated test so that a NaN also ends in column 0 and never reaches the integer
	// cast.
	if (!(value > 0.0f))
		return 0;
	return value >= 2.0f ? 2 : s32(value);
}

PL3D_WorldCell* TV3D_SpeedTree::GetFallbackCell(f32 anX, f32 aZ) const
{
	if (!myFallbackGrid)
		return nullptr;
	return TV3D_SpeedTreeCellAtIndex(myFallbackGrid, GetFallbackColumn(aZ, 1) * 3 + GetFallbackColumn(anX, 0));
}

// Fills a local set and assigns it whole at the end, so nothing from an earlier map survives. In
// the old-format case the manager is left with the default overrides.
void TV3D_SpeedTree::SetOverridesFromZadivOrIce(const Ice* anEnvironment, TV3D_SpeedTree& aManager)
{
	// 1.
	TV3D_SpeedTreeOverrides o;
	const s32 silent = Ice::FAIL_SILENT;
	// Colours are stored as 0 to 255 per channel and used as 0 to 1: 51 becomes 0.2.
	auto color = [&](const char* aName, f32 (&aColorOut)[3]) {
		const Ice* node = Ice::GetMember(anEnvironment, aName, silent);
		aColorOut[0] = f32(Ice::GetMemberValueInt(silent, "myR", node)) / 255.0f;
		aColorOut[1] = f32(Ice::GetMemberValueInt(silent, "myG", node)) / 255.0f;
		aColorOut[2] = f32(Ice::GetMemberValueInt(silent, "myB", node)) / 255.0f;
	};
	auto flag = [&](const char* aName) { return Ice::GetMemberValueInt(silent, aName, anEnvironment) != 0; };
	auto value = [&](const char* aName) { return Ice::GetMemberValueFloat(silent, aName, anEnvironment); };
	// 2.
	if (anEnvironment && Ice::GetMember(anEnvironment, "myTreeOverrideLighting", silent))
	{
		// The test above asks whether the member exists, not whether it is on. A map holding it
		// with value 0 still has its other values read, with the lighting flag off.
		o.myOverrideLightingFlag = flag("myTreeOverrideLighting");
		color("myTreeDirectionalColor", o.myDirectionalColor);
		color("myTreeAmbientColor", o.myAmbientColor);
		o.myOverbrightFactor = value("myTreeOverbrightFactor");
		o.myOverrideShadowsFlag = flag("myTreeOverrideShadows");
		color("myTreeShadowColor", o.myShadowColor);
		o.myShadowFactor = value("myTreeShadowFactor");
		o.myOverrideStemDarkeningFlag = flag("myTreeOverrideStemDarkening");
		o.myStemUpperMaxDarkness = value("myTreeStemUpperMaxDarkness");
		o.myStemRootMaxDarkness = value("myTreeStemRootMaxDarkness");
		o.myStemRootHeightInMeters = value("myTreeStemRootHeightInMeters");
		// The backlight and global shadowing values form a later group of their own: a map without
		// this member keeps their defaults and is not reported as old.
		if (Ice::GetMember(anEnvironment, "myOverrideBacklight", silent))
		{
			o.myOverrideBacklightFlag = flag("myOverrideBacklight");
			color("myBackLightColor", o.myBackLightColor);
			o.myBackLightStrength = value("myBackLightStrength");
			o.myOverrideGlobalShadowingFlag = flag("myOverrideGlobalShadowing");
			o.myGlobalShadowingMinValueAtBottom = value("myGlobalShadowingMinValueAtBottom");
			o.myGlobalShadowingMinValueAtTop = value("myGlobalShadowingMinValueAtTop");
		}
	}
	else
		// 3.
		QC_ERROR("Set speedtree override values failed, OLD MAP FORMAT! Should work with new map format");
	// 4.
	aManager.myOverrides = o;
}

bool TV3D_SpeedTree::AddForest(const Ice* aForestData, const char* aCompositeMap, const char* aCompositeShadowMap)
{
	TV3D_SpeedTreeForest* forest = new TV3D_SpeedTreeForest();
	// Add runs only after a successful load. If either fails the forest is still owned here and
	// has to be deleted.
	if (!forest->Load(aCompositeShadowMap, aForestData, aCompositeMap) || !myForests.Add(forest))
	{
		delete forest;
		return false;
	}
	char name[64];
	// The name uses the index the forest has just received, so this must come after Add; the first
	// forest gets no0.
	std::snprintf(name, sizeof(name), "SpeedTreeForest_Ingame_no%d", myForests.Count() - 1);
	forest->myName = name;
	// Its trees sway in the wind field too, when there is one.
	if (myWindSystem)
		SetWindSystem(myWindSystem);
	return true;
}

void TV3D_SpeedTree::SetCamera(const f32 (&aPosition)[3], const f32 (&aDirection)[3])
{
	std::copy(aPosition, aPosition + 3, myCameraPosition);
	std::copy(aDirection, aDirection + 3, myCameraDirection);
	// The kit wants the direction from the scene towards the camera, the opposite of the view
	// direction kept here.
	const f32 toward[3] = {-aDirection[0], -aDirection[1], -aDirection[2]};
	CSpeedTreeRT::SetCamera(aPosition, toward);
}

void TV3D_SpeedTree::Update()
{
	// The effect models the last frame's trees asked for, if no pass took
	// them. 1.
	SpawnPending();
	CSpeedTreeRT::SetTime(QI_Time::ourCurrentTime.load());
	// 2. - 3. The main camera.
	f32 position[3] = {}, direction[3] = {0.0f, 0.0f, 1.0f};
	// Without a world camera, the camera position, direction and static flag keep their last
	// values.
	if (TV3D_SpeedTreeWorldCamera(position, direction))
	{
		// The secondary view looks at the scene mirrored in a horizontal plane, so the vertical
		// part of the direction changes sign.
		if (mySecondaryViewFlag)
			direction[1] = -direction[1];
		SetCamera(position, direction);
		if (!mySecondaryViewFlag)
		{
			f32 d2 = 0.0f;
			for (s32 k = 0; k < 3; ++k)
				d2 += (position[k] - myLastCameraPosition[k]) * (position[k] - myLastCameraPosition[k]);
			// The camera counts as static while it moves less than 25 units between two main-view
			// updates: 20 units give 400, below 625, but 30 give 900. The secondary view is kept
			// out so that it cannot disturb this comparison.
			myCameraStaticFlag = d2 < 25.0f * 25.0f;
			std::copy(position, position + 3, myLastCameraPosition);
		}
	}
	// 4. The ambient colour: the override's, else the view's.
	f32 rotation[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
	f32 halfFieldOfView = 0.0f;
	u32 viewAmbient = 0;
	const bool viewFlag = TV3D_SpeedTreeWorldView(rotation, halfFieldOfView, viewAmbient);
	for (s32 k = 0; k < 3; ++k)
	{
		// Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, hence shifts of 16, 8 and
		// 0.
		const f32 fromView = f32((viewAmbient >> (16 - 8 * k)) & 0xFFu) / 255.0f;
		myAmbientColor[k] = std::clamp(myOverrides.myOverrideLightingFlag ? myOverrides.myAmbientColor[k] : fromView, 0.0f, 1.0f);
	}
	// The clamp above keeps each channel within 0 to 255 here; a larger value would spill into its
	// neighbour's bits.
	myAmbientColorWord = 0xFF000000u | (u32(myAmbientColor[0] * 255.0f) << 16) | (u32(myAmbientColor[1] * 255.0f) << 8)
		| u32(myAmbientColor[2] * 255.0f);
	// 5. Shadow strength and colour.
	const bool shadowFlag = myOverrides.myOverrideShadowsFlag;
	myShadowStrength =
		std::clamp(shadowFlag ? myOverrides.myShadowFactor : TV3D_SpeedTreeEnvironmentShadowStrength(), 0.0f, 1.0f);
	// Stored as the complement of the colour: a channel of 0.2 becomes 0.8. Without the shadow
	// override the ambient colour just computed is used, so step 4 has to come first.
	for (s32 k = 0; k < 3; ++k)
		myShadowColorConstant[k] = 1.0f - (shadowFlag ? myOverrides.myShadowColor[k] : myAmbientColor[k]);
	myShadowColorConstant[3] = 0.0f;
	// 6. The sun: direction, directional colour and overbright.
	f32 sunDirection[3] = {}, sunColor[3] = {}, overbright = 1.0f;
	// When the world gives no sun, the light direction, its colour and the overbright factor stay
	// as they were, and the steps below work with those.
	if (TV3D_SpeedTreeWorldSun(sunDirection, sunColor, overbright))
	{
		for (s32 k = 0; k < 3; ++k)
		{
			// The sun's vector is reversed here; every later light vector derives from this one.
			myLightDirection[k] = -sunDirection[k];
			// The sun colour factor applies only to the world's sun; an override colour is taken
			// unscaled.
			myDirectionalColor[k] = std::clamp(
				myOverrides.myOverrideLightingFlag ? myOverrides.myDirectionalColor[k] : sunColor[k] * mySunColorFactor,
				0.0f, 1.0f);
		}
		myOverbright = myOverrides.myOverrideLightingFlag ? myOverrides.myOverbrightFactor : overbright;
		myAmbientShadowConstant = myShadowDarkness * myOverbright;
	}
	// 7. The light in camera space, and turned by half the field of view
	// to either side (the top view keeps it unturned).
	auto toCamera = [&rotation](const f32 (&aVector)[3], f32 (&anOut)[3]) {
		for (s32 row = 0; row < 3; ++row)
			anOut[row] = rotation[row][0] * aVector[0] + rotation[row][1] * aVector[1] + rotation[row][2] * aVector[2];
	};
	const f32 turn = viewFlag && !myTopViewFlag ? halfFieldOfView : 0.0f;
	// Rotates the light about the vertical axis, leaving its height alone. A light of (0, y, 1)
	// turned by 30 degrees becomes (0.5, y, 0.87). At angle 0 the left and right lights equal the
	// unturned one.
	auto turned = [this](f32 anAngle, f32 (&anOut)[3]) {
		const f32 c = std::cos(anAngle), s = std::sin(anAngle);
		anOut[0] = c * myLightDirection[0] + s * myLightDirection[2];
		anOut[1] = myLightDirection[1];
		anOut[2] = -s * myLightDirection[0] + c * myLightDirection[2];
	};
	f32 left[3], right[3];
	turned(turn, left);
	turned(-turn, right);
	toCamera(myLightDirection, myLightInCameraSpaceUnflipped);
	toCamera(left, myLightTurnedLeft);
	toCamera(right, myLightTurnedRight);
	// The copy has to be taken before the loop below flips y and z, since the unflipped vector is
	// kept as well.
	std::copy(myLightInCameraSpaceUnflipped, myLightInCameraSpaceUnflipped + 3, myLightInCameraSpace);
	for (f32* vector : {myLightInCameraSpace, myLightTurnedLeft, myLightTurnedRight})
	{
		vector[1] = -vector[1];
		vector[2] = -vector[2];
	}
	// 8. The light frame around the light's horizontal direction.
	const f32 x = myLightDirection[0], z = myLightDirection[2];
	const f32 n = std::sqrt(x * x + z * z);
	myLightFrame = QC_Matrix44();
	// A light straight up or down has no horizontal direction, so the matrix keeps its default and
	// a division by zero is avoided. Otherwise row 2 is the light's horizontal unit vector and row
	// 0 is perpendicular to it: x = 3, z = 4 gives n = 5, row 2 (0.6, 0, 0.8) and row 0 (0.8, 0,
	// -0.6).
	if (n > 0.0f)
	{
		myLightFrame.m[0][0] = z / n;
		myLightFrame.m[0][1] = 0.0f;
		myLightFrame.m[0][2] = -x / n;
		myLightFrame.m[2][0] = x / n;
		myLightFrame.m[2][1] = 0.0f;
		myLightFrame.m[2][2] = z / n;
	}
	// 9.
	f32 backlight[3];
	GetBacklight(backlight);
	std::copy(backlight, backlight + 3, myBacklight);
	// With the override on, the three colour values are already multiplied by the strength; the
	// fourth carries the strength by itself.
	myBacklight[3] = myOverrides.myOverrideBacklightFlag ? myOverrides.myBackLightStrength : 0.5f;
	// 10. The sway waves, the burning trees and the craters; the wind
	// constants.
	if (!mySecondaryViewFlag)
	{
		UpdateSwayWaves();
		UpdateBurning();
		UpdateCraters();
		f32 windX = 0.0f, windZ = 0.0f, strength = 0.0f;
		TV3D_SpeedTreeEnvironmentWind(windX, windZ, strength);
		myWindStrength = std::min(strength, 10.0f);
		// Applied after the limit of 10, so an override may exceed it.
		if (myWindStrengthOverride >= 0.0f)
			myWindStrength = myWindStrengthOverride;
		f32 wx = windX * myWindStrength, wz = windZ * myWindStrength;
		f32 length = std::sqrt(wx * wx + wz * wz);
		// Still air has no direction to normalise, so a diagonal one is used: 0.5 / 0.707 gives
		// (0.707, 0, 0.707). myWindDirection thus stays a unit vector even at strength 0.
		if (!(length > 0.0f))
		{
			wx = wz = 0.5f;
			length = std::sqrt(0.5f);
		}
		myWindDirection[0] = wx / length;
		myWindDirection[1] = 0.0f;
		myWindDirection[2] = wz / length;
	}
	// 11.
	myCellSize = TV3D_SpeedTreeWorldCellSize();
}

// Searches all trees of all forests and compares addresses only, so the cost grows with the map
// and aTree itself is never read.
TV3D_SpeedTreeForest* TV3D_SpeedTree::GetForestOfTree(const TV3D_SpeedTreeObject* aTree) const
{
	if (!aTree)
		return nullptr;
	for (TV3D_SpeedTreeForest* forest : myForests)
		for (TV3D_SpeedTreeObject* tree : forest->myTrees)
			if (tree == aTree)
				return forest;
	return nullptr;
}

void TV3D_SpeedTree::GetBacklight(f32 (&aColorOut)[3]) const
{
	if (myOverrides.myOverrideBacklightFlag)
		for (s32 k = 0; k < 3; ++k)
			aColorOut[k] = myOverrides.myBackLightColor[k] * myOverrides.myBackLightStrength;
	else
	{
		aColorOut[0] = aColorOut[1] = 0.5f;
		aColorOut[2] = 0.0f;
	}
}

// The pending spawns and fades hold plain tree pointers, so they are emptied before the forests
// are deleted. The lists end empty, which makes a second call harmless.
void TV3D_SpeedTree::ClearLists()
{
	for (TV3D_SwayWave* wave : mySwayWaves)
		delete wave;
	(void)mySwayWaves.SetSize(0);
	(void)myUnits.SetSize(0);
	// Before the trees, which delete their effect models.
	myPendingSpawns.clear();
	myPendingFades.clear();
	PrivClearDamageLists();
	for (TV3D_SpeedTreeForest* forest : myForests)
		delete forest;
	myForests.SetSize(0);
}

s32 TV3D_SpeedTree::GetTreeCount() const
{
	s32 count = 0;
	for (const TV3D_SpeedTreeForest* forest : myForests)
		count += forest->GetTreeCount();
	return count;
}

// Treats the forests as one continuous list in the order they were added. With forests of 100 and
// 50 trees, index 120 skips the first and reads tree 20 of the second. Past the last tree the
// result is false and aPositionOut is left untouched.
bool TV3D_SpeedTree::GetTreePosition(s32 anIndex, f32 (&aPositionOut)[3]) const
{
	for (const TV3D_SpeedTreeForest* forest : myForests)
	{
		if (anIndex < forest->GetTreeCount())
		{
			const TV3D_SpeedTreeObject* tree = forest->GetTree(anIndex);
			if (!tree)
				return false;
			std::copy(tree->myPosition, tree->myPosition + 3, aPositionOut);
			return true;
		}
		anIndex -= forest->GetTreeCount();
	}
	return false;
}
