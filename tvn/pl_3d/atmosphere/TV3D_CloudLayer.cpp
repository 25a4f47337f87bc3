/*
 * Scatters a layer of cloud billboards around the camera, draws them as lit and faded quads and
 * gathers how much they cover the sun. ReadDefinition fills the settings, and Build turns them
 * into billboards and surfaces, without which drawing returns early. MoveByWind then shifts the
 * billboards, and Render sets the shader constants, has BuildVertices wrap, order and light them,
 * and hands the quads to PrivDraw. DrawShaftSilhouette takes the same path with another surface
 * pass. Both drawing paths change the shared billboards and reuse one vertex buffer; BuildVertices
 * adds to mySunOcclusion without resetting it.
 */
#include "TV3D_CloudLayer.h"

#include "TV3D_CloudHole.h"
#include "TV3D_CloudVertex.h"
#include "TV3D_ConsoleVariables.h"
#include "TV3D_MoodManager.h"
#include "TV3D_MoodVariable.h"

#include "Ice.h"
#include "QR_Camera.h"
#include "QR_Console.h"
#include "QR_CustomShader.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_VertexElements.h"
#include "QR_View.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	constexpr f32 locLayerTwoPi = 6.283f;

	f32 locLayerDot(const f32* aA, const f32* aB) { return aA[0] * aB[0] + aA[1] * aB[1] + aA[2] * aB[2]; }

	// The console variables of a layer: name and the definition's member.
	struct locLayerIntVariable
	{
		const char* myName;
		s32 TV3D_CloudLayerDefinition::*myMember;
	};
	// One of the two member pointers is set and the other is null; myComponent says which, so it
	// has to be tested before either is used.
	struct locLayerFloatVariable
	{
		const char* myName;
		f32 TV3D_CloudLayerDefinition::*myMember;
		s32 myComponent; // -1 a plain float, else an entry of a colour
		f32 (TV3D_CloudLayerDefinition::*myColor)[3];
	};
	using D = TV3D_CloudLayerDefinition;
	// The strings are the names used in the console and can differ from the members:
	// myBillboadType reaches myBillboardType and, in the float table, myBottomScale reaches
	// myBottomShade and mySizeY reaches mySizeBaseZ.
	const locLayerIntVariable locLayerIntVariables[] = {{"myDistributionType", &D::myDistributionType},
		{"myBillboadType", &D::myBillboardType}, {"myDisableFlag", &D::myDisableFlag}, {"myCount", &D::myCount},
		{"myGroupCountBase", &D::myGroupCountBase}, {"myGroupCountSpread", &D::myGroupCountSpread},
		{"myRandomSeed", &D::myRandomSeed}};
	const locLayerFloatVariable locLayerFloatVariables[] = {{"myGroupSpacingBaseRelSize", &D::myGroupSpacingBaseRelSize, -1, nullptr},
		{"myGroupSpacingSpreadRelSize", &D::myGroupSpacingSpreadRelSize, -1, nullptr},
		{"myClusterShade", &D::myClusterShade, -1, nullptr}, {"myWindSpeedScale", &D::myWindSpeedScale, -1, nullptr},
		{"mySunOcclusionScale", &D::mySunOcclusionScale, -1, nullptr},
		{"mySunOcclusionExponent", &D::mySunOcclusionExponent, -1, nullptr},
		{"myBacklightBase", &D::myBacklightBase, -1, nullptr},
		{"myBacklightTopLightScale", &D::myBacklightTopLightScale, -1, nullptr},
		{"myBacklightAlphaInvertBase", &D::myBacklightAlphaInvertBase, -1, nullptr},
		{"myBacklightAlphaInvertScale", &D::myBacklightAlphaInvertScale, -1, nullptr},
		{"myBacklightAlphaScale", &D::myBacklightAlphaScale, -1, nullptr},
		{"myBacklightExponent", &D::myBacklightExponent, -1, nullptr},
		{"myBacklightSideFactor", &D::myBacklightSideFactor, -1, nullptr},
		{"myBacklightColorR", nullptr, 0, &D::myBacklightColor}, {"myBacklightColorG", nullptr, 1, &D::myBacklightColor},
		{"myBacklightColorB", nullptr, 2, &D::myBacklightColor}, {"myTransparency", &D::myTransparency, -1, nullptr},
		{"myColorLightR", nullptr, 0, &D::myColorLight}, {"myColorLightG", nullptr, 1, &D::myColorLight},
		{"myColorLightB", nullptr, 2, &D::myColorLight}, {"myColorDarkR", nullptr, 0, &D::myColorDark},
		{"myColorDarkG", nullptr, 1, &D::myColorDark}, {"myColorDarkB", nullptr, 2, &D::myColorDark},
		{"myBottomScale", &D::myBottomShade, -1, nullptr}, {"mySideScale", &D::mySideScale, -1, nullptr},
		{"myFarDist", &D::myFarDist, -1, nullptr}, {"myFarFadeStartRelative", &D::myFarFadeStartRelative, -1, nullptr},
		{"myYBase", &D::myYBase, -1, nullptr}, {"myYSpread", &D::myYSpread, -1, nullptr},
		{"mySizeX", &D::mySizeBaseX, -1, nullptr}, {"mySizeY", &D::mySizeBaseZ, -1, nullptr},
		{"mySizeSpread", &D::mySizeSpread, -1, nullptr}};

	// The order here has to match the initialiser in locLayerBlendShading and the fixed indices
	// used by Render (0 to 5) and BuildVertices (7 to 11). Inserting a name in the middle would
	// shift the meaning of the ones behind it.
	const char* const locLayerMoodDecimals[] = {"myBacklightBase", "myBacklightTopLightScale", "myBacklightAlphaInvertBase",
		"myBacklightAlphaInvertScale", "myBacklightAlphaScale", "myBacklightExponent", "myBacklightSideFactor",
		"myTransparency", "myBottomShade", "myClusterShade", "mySideScale", "mySunOcclusionExponent"};
	// Index 0 goes to the pixel constants in Render; 1 and 2 are the light and dark colours in
	// BuildVertices.
	const char* const locLayerMoodColors[] = {"myBacklightColor", "myColorLight", "myColorDark"};

	// The values a mood blends, with the definition's as defaults.
	struct locLayerShading
	{
		f32 myDecimals[12];
		f32 myColors[3][3];
	};

	// Starts from the definition's values and passes each to the mood manager as the fallback for
	// its name. Without a manager, or with moods disabled, the definition's values are returned
	// unchanged.
	locLayerShading locLayerBlendShading(const TV3D_CloudLayerDefinition& aDefinition, s32 anIndex)
	{
		const D& d = aDefinition;
		locLayerShading shading = {{d.myBacklightBase, d.myBacklightTopLightScale, d.myBacklightAlphaInvertBase,
								  d.myBacklightAlphaInvertScale, d.myBacklightAlphaScale, d.myBacklightExponent,
								  d.myBacklightSideFactor, d.myTransparency, d.myBottomShade, d.myClusterShade,
								  d.mySideScale, d.mySunOcclusionExponent},
			{}};
		const f32(*colors[3])[3] = {&d.myBacklightColor, &d.myColorLight, &d.myColorDark};
		for (s32 c = 0; c < 3; ++c)
			std::memcpy(shading.myColors[c], *colors[c], sizeof(shading.myColors[c]));
		TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance();
		if (!moods || !moods->myEnabledFlag)
			return shading;
		char name[96];
		for (s32 i = 0; i < 12; ++i)
		{
			// The name has to be built exactly as in PrivRegisterVariables; for layer 2 it is, for
			// example, "myClouds.myLayer2.myTransparency".
			std::snprintf(name, sizeof(name), "myClouds.myLayer%d.%s", anIndex, locLayerMoodDecimals[i]);
			shading.myDecimals[i] = moods->GetDecimal(name, shading.myDecimals[i]);
		}
		for (s32 c = 0; c < 3; ++c)
		{
			std::snprintf(name, sizeof(name), "myClouds.myLayer%d.%s", anIndex, locLayerMoodColors[c]);
			// The fallback is a copy because the result is written into the array it comes from.
			const f32 fallback[3] = {shading.myColors[c][0], shading.myColors[c][1], shading.myColors[c][2]};
			moods->GetRGB(name, fallback, shading.myColors[c]);
		}
		return shading;
	}

	// Bounded before the cast, since converting a negative or too large float to an unsigned
	// integer is undefined; fractions are cut off.
	u32 locLayerByte(f32 aValue) { return u32(std::clamp(aValue, 0.0f, 255.0f)); }
}

void TV3D_CloudLayerDefinition::SetDefaults()
{
	myDisableFlag = 0;
	myDistributionType = 0;
	myCount = 400;
	myRandomSeed = 0;
	myBillboardType = 0;
	myGroupCountBase = 10;
	// With the base above, a group gets 10 to 13 billboards.
	myGroupCountSpread = 3;
	myGroupSpacingBaseRelSize = 1.0f;
	myGroupSpacingSpreadRelSize = 0.0f;
	myClusterShade = 0.9f;
	myBacklightBase = 2.0f;
	myBacklightTopLightScale = 2.0f;
	myBacklightAlphaInvertBase = 1.0f;
	myBacklightAlphaInvertScale = 1.0f;
	myBacklightAlphaScale = 0.3f;
	myBacklightExponent = 10.0f;
	myBacklightSideFactor = 0.3f;
	myBacklightColor[0] = myBacklightColor[1] = myBacklightColor[2] = 255.0f;
	myTransparency = 0.0f;
	myColorLight[0] = 255.0f;
	myColorLight[1] = 230.0f;
	myColorLight[2] = 210.0f;
	myColorDark[0] = 210.0f;
	myColorDark[1] = 205.0f;
	myColorDark[2] = 200.0f;
	myBottomShade = 0.7f;
	mySideScale = 0.1f;
	myFarDist = 2000.0f;
	// With the far distance above, the fade starts at 1800 units and ends at 2000.
	myFarFadeStartRelative = 0.9f;
	myYBase = 220.0f;
	myYSpread = 100.0f;
	mySizeBaseX = 100.0f;
	mySizeBaseZ = 65.0f;
	mySizeSpread = 0.5f;
	myWindSpeedScale = 1.0f;
	mySunOcclusionScale = 1.0f;
	mySunOcclusionExponent = 3.0f;
	myCloudsMasksFile = "effects/clouds/DefaultCloudsMasks";
	myCloudsNoiseFile = "effects/clouds/DefaultCloudsNoise";
	myStandardSurface = "surfaces/game/tvnclouds.sur";
	myFlatSurface = "surfaces/game/tvnclouds_flat.sur";
}

// The entries describe, in order, the position, colour, shape coordinates, noise coordinates,
// corner bytes and shape factors that BuildVertices writes. A change to the vertex has to be made
// here too. The array is static, so the returned pointer stays valid.
const QR_VertexElement* TV3D_CloudVertex::GetLayout()
{
	static const QR_VertexElement layout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0},
		{0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 1}, {0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_TEXCOORD, 2},
		{0, QR_DXGI_R32G32B32A32_FLOAT, QR_SEMANTIC_TEXCOORD, 3}, {QR_VertexElement::END_STREAM, 0, 0, 0}};
	return layout;
}

// --- TV3D_CloudLayer ---

TV3D_CloudLayer::TV3D_CloudLayer(s32 anIndex)
	: myIndex(anIndex)
{
	// The console is given addresses inside myDefinition, so the layer has to stay at its place in
	// memory until the destructor takes them out again.
	PrivRegisterVariables(true);
}

TV3D_CloudLayer::~TV3D_CloudLayer()
{
	PrivRegisterVariables(false);
	ReleaseSurfaces();
}

// Adding and removing build the names from the same tables and index, so what the constructor
// registers is what the destructor removes. The console and the mood manager are handled apart;
// one that does not exist is skipped.
void TV3D_CloudLayer::PrivRegisterVariables(bool aRegisterFlag)
{
	char name[96];
	if (QR_Console* console = QR_Console::ourConsole)
	{
		// Going, also out of the lists that watch them.
		for (const locLayerIntVariable& variable : locLayerIntVariables)
		{
			std::snprintf(name, sizeof(name), "Clouds%d_%s", myIndex, variable.myName);
			if (aRegisterFlag)
				console->AddVariable(name, &(myDefinition.*variable.myMember));
			else
				TV3D_ConsoleVariables::Remove(name);
		}
		for (const locLayerFloatVariable& variable : locLayerFloatVariables)
		{
			std::snprintf(name, sizeof(name), "Clouds%d_%s", myIndex, variable.myName);
			// A plain float is addressed directly; a colour channel is addressed as one entry of
			// its three-value array, so the console changes a single channel.
			f32* address = variable.myComponent < 0 ? &(myDefinition.*variable.myMember)
													: &(myDefinition.*variable.myColor)[variable.myComponent];
			if (aRegisterFlag)
				console->AddVariable(name, address);
			else
				TV3D_ConsoleVariables::Remove(name);
		}
	}
	if (TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance())
	{
		for (const char* member : locLayerMoodDecimals)
		{
			std::snprintf(name, sizeof(name), "myClouds.myLayer%d.%s", myIndex, member);
			// The mood manager gets just a name and a type here; the values are fetched by
			// locLayerBlendShading on each draw.
			moods->RegisterVariable(TV3D_MoodVariable(name, MOOD_DATATYPE_DECIMAL), aRegisterFlag);
		}
		for (const char* member : locLayerMoodColors)
		{
			std::snprintf(name, sizeof(name), "myClouds.myLayer%d.%s", myIndex, member);
			moods->RegisterVariable(TV3D_MoodVariable(name, MOOD_DATATYPE_RGB), aRegisterFlag);
		}
	}
}

// A null node gives the defaults and success. Otherwise the node needs a positive myCount, the
// four file members and a positive, finite far distance. After a failure the definition can be
// half filled, so it should not be used for building.
bool TV3D_CloudLayer::ReadDefinition(const Ice* aNode)
{
	// 1.
	myDefinition.SetDefaults();
	if (!aNode)
		return true;
	// 2.
	D& d = myDefinition;
	// Presence is checked silently, so a node without a count fails here without the logging
	// lookup below being reached.
	if (!Ice::GetMember(aNode, "myCount", Ice::FAIL_SILENT))
		return false;
	d.myCount = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myCount", aNode);
	if (d.myCount <= 0)
		return false;
	struct File
	{
		const char* myName;
		std::string* myValue;
	};
	for (const File& file : {File{"myCloudsMasksFile", &d.myCloudsMasksFile}, File{"myCloudsNoiseFile", &d.myCloudsNoiseFile},
			 File{"myStandardSurface", &d.myStandardSurface}, File{"myFlatSurface", &d.myFlatSurface}})
	{
		// The member has to be present but may be empty; an empty one keeps the path from
		// SetDefaults.
		const Ice* member = Ice::GetMember(aNode, file.myName, Ice::FAIL_SILENT);
		if (!member)
			return false;
		const char* text = Ice::GetValue(member);
		if (text && *text)
			*file.myValue = text;
	}
	// 3.
	const auto readInt = [&](const char* aName) { return Ice::GetMemberValueInt(Ice::FAIL_LOG, aName, aNode); };
	const auto readFloat = [&](const char* aName) { return Ice::GetMemberValueFloat(Ice::FAIL_LOG, aName, aNode); };
	// From here on whatever the reader returns replaces the default, so SetDefaults does not fill
	// in for numbers missing from a given node.
	d.myDisableFlag = readInt("myDisableFlag");
	d.myDistributionType = readInt("myDistributionType");
	d.myRandomSeed = readInt("myRandomSeed");
	// The key is spelt myBillboadType in the data, as in the console; changing it here would stop
	// existing nodes from being read.
	d.myBillboardType = readInt("myBillboadType");
	d.myGroupCountBase = readInt("myGroupCountBase");
	d.myGroupCountSpread = readInt("myGroupCountSpread");
	d.myGroupSpacingBaseRelSize = readFloat("myGroupSpacingBaseRelSize");
	d.myGroupSpacingSpreadRelSize = readFloat("myGroupSpacingSpreadRelSize");
	d.myClusterShade = readFloat("myClusterShade");
	d.myBacklightBase = readFloat("myBacklightBase");
	d.myBacklightTopLightScale = readFloat("myBacklightTopLightScale");
	d.myBacklightAlphaInvertBase = readFloat("myBacklightAlphaInvertBase");
	d.myBacklightAlphaInvertScale = readFloat("myBacklightAlphaInvertScale");
	d.myBacklightAlphaScale = readFloat("myBacklightAlphaScale");
	d.myBacklightExponent = readFloat("myBacklightExponent");
	d.myBacklightSideFactor = readFloat("myBacklightSideFactor");
	const char* const channels[3] = {"myR", "myG", "myB"};
	struct Color
	{
		const char* myName;
		f32* myValue;
	};
	for (const Color& color : {Color{"myBacklightColor", d.myBacklightColor}, Color{"myColorLight", d.myColorLight},
			 Color{"myColorDark", d.myColorDark}})
	{
		const Ice* node = Ice::GetMember(aNode, color.myName, Ice::FAIL_LOG);
		// A missing colour node gives black; for the backlight that becomes white further down.
		for (s32 c = 0; c < 3; ++c)
			color.myValue[c] = node ? Ice::GetMemberValueFloat(Ice::FAIL_LOG, channels[c], node) : 0.0f;
	}
	d.myTransparency = readFloat("myTransparency");
	d.myBottomShade = readFloat("myBottomShade");
	d.mySideScale = readFloat("mySideScale");
	d.myFarDist = readFloat("myFarDist");
	d.myFarFadeStartRelative = readFloat("myFarFadeStartRelative");
	d.myYBase = readFloat("myYBase");
	d.myYSpread = readFloat("myYSpread");
	const Ice* size = Ice::GetMember(aNode, "mySizeBase", Ice::FAIL_LOG);
	d.mySizeBaseX = size ? Ice::GetMemberValueFloat(Ice::FAIL_LOG, "x", size) : 0.0f;
	d.mySizeBaseZ = size ? Ice::GetMemberValueFloat(Ice::FAIL_LOG, "z", size) : 0.0f;
	d.mySizeSpread = readFloat("mySizeSpread");
	d.myWindSpeedScale = readFloat("myWindSpeedScale");
	d.mySunOcclusionScale = readFloat("mySunOcclusionScale");
	d.mySunOcclusionExponent = readFloat("mySunOcclusionExponent");
	// The group numbers matter just for distribution 0. A base below 1 would make groups of a
	// single billboard, and a negative spread would upset the modulo that picks a group's size.
	if (d.myDistributionType == 0)
	{
		if (d.myGroupCountBase <= 0)
			d.myGroupCountBase = 10;
		d.myGroupCountSpread = std::max(d.myGroupCountSpread, 0);
	}
	// A fully black backlight is taken as not set and replaced by white, so black cannot be chosen
	// through a node.
	if (d.myBacklightColor[0] == 0.0f && d.myBacklightColor[1] == 0.0f && d.myBacklightColor[2] == 0.0f)
		d.myBacklightColor[0] = d.myBacklightColor[1] = d.myBacklightColor[2] = 255.0f;
	// A far distance of 0 (or a missing one) wraps by a modulo of 0: every
	// position, the sun's cover and the flares would turn NaN.
	return d.myFarDist > 0.0f && std::isfinite(d.myFarDist);
}

// A linear congruential generator that wraps at 32 bits. The low 8 bits are dropped, as they
// repeat after short periods in such generators, which leaves 24 bits: from state 0 the next state
// is 12345 and the result 48.
u32 TV3D_CloudLayer::PrivRandomInteger()
{
	myRandomState = myRandomState * 1103515245u + 12345u;
	return (myRandomState >> 8) & 0xFFFFFFu;
}

f32 TV3D_CloudLayer::PrivRandom()
{
	// 24 bits fit a float exactly, so the largest result is 16777215/16777216 and stays below 1.
	return f32(PrivRandomInteger()) / 16777216.0f;
}

// Replaces the billboards with a fresh set. A seed of 0 or more starts the random sequence at a
// fixed point, while a negative one takes the clock. The draws share one sequence, so adding or
// removing one changes the look of the billboards after it.
void TV3D_CloudLayer::GenerateBillboards(const f32 (&aLightDirection)[3])
{
	const D& d = myDefinition;
	// 1.
	myRandomState = d.myRandomSeed >= 0 ? u32(d.myRandomSeed)
										: u32(std::chrono::duration_cast<std::chrono::milliseconds>(
											  std::chrono::steady_clock::now().time_since_epoch())
												  .count());
	// The list gets its final size here and does not grow in the loop, so the references taken to
	// its elements stay valid.
	myBillboards.assign(size_t(std::max(d.myCount, 0)), TV3D_CloudBillboard{});
	// 2.
	const s32 n = s32(myBillboards.size());
	const f32 far = d.myFarDist;
	s32 groupLeft = 0;
	s32 groupStart = 0;
	const auto sign = [this]() { return PrivRandom() < 0.5f ? -1.0f : 1.0f; };
	const auto spacing = [&]() { return d.myGroupSpacingBaseRelSize + d.myGroupSpacingSpreadRelSize * PrivRandom(); };
	for (s32 i = 0; i < n; ++i)
	{
		TV3D_CloudBillboard& b = myBillboards[size_t(i)];
		if (d.myDistributionType != 0)
		{
			// This makes a slanted grid. With 400 billboards x falls by a tenth of the far
			// distance per step and crosses the full width in 20 steps, while z falls by a 200th.
			// x runs far below the layer's edge; PrivWrap folds it back when the layer is drawn.
			b.myPosition[0] = far * (1.0f - 2.0f * f32(i) / std::sqrt(f32(n)));
			b.myPosition[2] = far * (1.0f - 2.0f * f32(i) / f32(n));
			b.myPosition[1] = d.myYBase + PrivRandom() * d.myYSpread;
		}
		else if (groupLeft <= 0)
		{
			// A group's first billboard lands anywhere in the square of the far distance around
			// the origin; the others are chained to it.
			b.myPosition[0] = far * (1.0f - 2.0f * PrivRandom());
			b.myPosition[2] = far * (1.0f - 2.0f * PrivRandom());
			b.myPosition[1] = d.myYBase + PrivRandom() * d.myYSpread;
			// The count includes this billboard, since it is reduced further down in the same
			// pass. The inner maximum keeps the modulo from dividing by 0.
			groupLeft = d.myGroupCountBase + s32(PrivRandomInteger() % u32(std::max(d.myGroupCountSpread + 1, 1)));
			groupStart = i;
		}
		else
		{
			// Each further member steps from the one before it, by a billboard size times the
			// spacing and to a random side on each axis, so a group wanders like a chain and is
			// not spread around a centre.
			const TV3D_CloudBillboard& previous = myBillboards[size_t(i - 1)];
			b.myPosition[0] = previous.myPosition[0] + sign() * d.mySizeBaseX * spacing();
			b.myPosition[2] = previous.myPosition[2] + sign() * d.mySizeBaseX * spacing();
			b.myPosition[1] = previous.myPosition[1] + sign() * d.mySizeBaseZ * spacing();
			// The maximum with 0 keeps the upper limit from falling below the lower one, which
			// std::clamp does not allow.
			b.myPosition[1] = std::clamp(b.myPosition[1], d.myYBase, d.myYBase + std::max(d.myYSpread, 0.0f));
		}
		--groupLeft;
		b.myNoiseAngle = PrivRandom() * locLayerTwoPi;
		b.myNoiseU = PrivRandom();
		b.myNoiseV = PrivRandom();
		// Two random bits choose one of four columns, each a quarter of the texture wide.
		b.myShapeColumn = f32(PrivRandomInteger() & 3u) * 0.25f;
		// One random number scales both sides, so the proportions hold: with a spread of 0.5 a 100
		// by 65 billboard grows to just under 150 by 97.5.
		const f32 r = PrivRandom() * d.mySizeSpread;
		b.mySizeX = d.mySizeBaseX * (1.0f + r);
		b.mySizeY = d.mySizeBaseZ * (1.0f + r);
		b.myShapeAngle = PrivRandom() * locLayerTwoPi;
		b.myAlpha = 1.0f;
		b.myClusterPosition = 0.0f;
		b.myIndex = i;
		// The group's place along the sunlight, at its last member.
		if (d.myDistributionType == 0 && (groupLeft <= 0 || i == n - 1))
		{
			f32 low = 1e30f;
			f32 high = -1e30f;
			for (s32 k = groupStart; k <= i; ++k)
			{
				const f32 p = locLayerDot(myBillboards[size_t(k)].myPosition, aLightDirection);
				low = std::min(low, p);
				high = std::max(high, p);
			}
			// The projections are scaled to 0..1 along the light: 100, 150 and 300 become 0, 0.25
			// and 1. BuildVertices darkens towards 1. A group with almost no extent keeps 0, which
			// avoids dividing by a tiny range.
			if (high - low > 0.01f)
				for (s32 k = groupStart; k <= i; ++k)
				{
					const f32 p = locLayerDot(myBillboards[size_t(k)].myPosition, aLightDirection);
					myBillboards[size_t(k)].myClusterPosition = (p - low) / std::max(high - low, 0.00001f);
				}
		}
	}
}

// The light direction is baked into the groups' shading places, so these follow a changed sun only
// after another build. When a texture or surface fails, the billboards are already replaced.
bool TV3D_CloudLayer::Build(const f32 (&aLightDirection)[3])
{
	GenerateBillboards(aLightDirection);
	// 3.
	ReleaseSurfaces();
	QR_TextureOverride textures[2];
	if (!QR_TextureOverride::SetTexture(&textures[0], myDefinition.myCloudsMasksFile.c_str())
		|| !QR_TextureOverride::SetTexture(&textures[1], myDefinition.myCloudsNoiseFile.c_str()))
		return false;
	myStandardSurface = QR_Surface::GetSurfaceInstance(myDefinition.myStandardSurface.c_str(), 2, textures);
	myFlatSurface = QR_Surface::GetSurfaceInstance(myDefinition.myFlatSurface.c_str(), 2, textures);
	// If one surface fails, the other stays owned by the layer until ReleaseSurfaces.
	return myStandardSurface && myFlatSurface;
}

void TV3D_CloudLayer::ReleaseSurfaces()
{
	delete myStandardSurface;
	// Set to null so that a second release, such as the destructor's, deletes nothing.
	myStandardSurface = nullptr;
	delete myFlatSurface;
	myFlatSurface = nullptr;
}

bool TV3D_CloudLayer::MoveByWind(const f32 (&aWind)[2], f32 aWindScale, f32 aSeconds)
{
	if (myDefinition.myCount == 0 || myBillboards.empty() || myDefinition.myDisableFlag)
		return true;
	// A wind of (3, 4) with a scale of 2 moves the billboards by 6 and 8 units and turns their
	// shapes by 5 * 2 * 0.002 = 0.02 radians.
	const f32 scale = aWindScale * myDefinition.myWindSpeedScale * aSeconds;
	const f32 turn = std::sqrt(aWind[0] * aWind[0] + aWind[1] * aWind[1]) * scale * 0.002f;
	for (TV3D_CloudBillboard& b : myBillboards)
	{
		b.myPosition[0] += aWind[0] * scale;
		b.myPosition[2] += aWind[1] * scale;
		// The angle is kept within one turn so that it does not lose precision as it grows. fmod
		// keeps the sign of its input, so a negative result is lifted by a turn.
		b.myShapeAngle = std::fmod(b.myShapeAngle + turn, 6.2831853f);
		if (b.myShapeAngle < 0.0f)
			b.myShapeAngle += 6.2831853f;
	}
	return true;
}

// Keeps the billboards in a square around the camera by moving them whole periods along x and z,
// so that the layer seems endless. With a far distance of 2000, an offset of 2500 becomes
// fmod(8500, 4000) - 2000 = -1500, which is 2500 less one period.
void TV3D_CloudLayer::PrivWrap(const f32 (&aCamera)[3])
{
	const f32 far = myDefinition.myFarDist;
	const f32 period = 2.0f * far;
	for (TV3D_CloudBillboard& b : myBillboards)
	{
		for (s32 axis : {0, 2})
		{
			const f32 offset = b.myPosition[axis] - aCamera[axis];
			// Billboards within range are left untouched, so they do not pick up rounding errors
			// on each draw. Squaring spares the test of the sign.
			if (offset * offset > far * far)
			{
				// A positive modulo: billboards the wind carried far below the
				// camera wrap the same way as those above it.
				f32 wrapped = std::fmod(3.0f * far + offset, period);
				if (wrapped < 0.0f)
					wrapped += period;
				b.myPosition[axis] = wrapped + aCamera[axis] - far;
			}
		}
	}
}

void TV3D_CloudLayer::SortBillboards(std::vector<TV3D_CloudBillboard>& aBillboards)
{
	TV3D_SortCloudBillboards(aBillboards.data(), s32(aBillboards.size()));
}

// Writes four vertices for each billboard that is still visible. The output is emptied first, so
// an empty result means there is nothing to draw. The call also wraps and may reorder myBillboards
// and raises mySunOcclusion, so it is more than a read of the layer.
void TV3D_CloudLayer::BuildVertices(const TV3D_CloudDrawContext& aContext, const TV3D_CloudCamera& aCamera,
	std::vector<TV3D_CloudVertex>& aVerticesOut)
{
	aVerticesOut.clear();
	const D& d = myDefinition;
	if (d.myCount == 0 || myBillboards.empty() || d.myDisableFlag || !(d.myFarDist > 0.0f))
		return;
	const bool flatFlag = d.myBillboardType != 0;
	// 2. - 3.
	const s32 lightCount = flatFlag || !aContext.myLights ? 0 : std::min(s32(aContext.myLights->size()), 8);
	const locLayerShading shading = locLayerBlendShading(d, myIndex);
	const f32 transparency = shading.myDecimals[7];
	const f32 bottomShade = shading.myDecimals[8];
	const f32 clusterShade = shading.myDecimals[9];
	const f32 sideScale = shading.myDecimals[10];
	const f32 occlusionExponent = shading.myDecimals[11];
	const f32(&light)[3] = shading.myColors[1];
	const f32(&dark)[3] = shading.myColors[2];
	// 6.
	const f32(&camera)[3] = aCamera.myPosition;
	// Wrapping has to come before the distances, which depend on the wrapped positions and feed
	// both the sort and the fade.
	PrivWrap(camera);
	for (size_t i = 0; i < myBillboards.size(); ++i)
	{
		TV3D_CloudBillboard& b = myBillboards[i];
		const f32 dx = b.myPosition[0] - camera[0];
		const f32 dz = b.myPosition[2] - camera[2];
		b.myDistance = std::sqrt(dx * dx + dz * dz);
		b.myIndex = s32(i);
	}
	// The order is kept in myBillboards, so the next sort starts from a nearly sorted list, which
	// is cheap for an insertion sort.
	if (aContext.mySortFlag)
		SortBillboards(myBillboards);
	// 7.
	const f32* t = aCamera.myForward;
	const f32 far = d.myFarDist;
	const f32 fadeStart = far * d.myFarFadeStartRelative;
	// Flat billboards lie in the horizontal plane with an upward normal; the others take the
	// camera's axes and face it.
	const f32 flatRight[3] = {1.0f, 0.0f, 0.0f};
	const f32 flatUp[3] = {0.0f, 0.0f, 1.0f};
	const f32* right = flatFlag ? flatRight : aCamera.myRight;
	const f32* up = flatFlag ? flatUp : aCamera.myUp;
	const f32 planeNormal[3] = {flatFlag ? 0.0f : t[0], flatFlag ? 1.0f : t[1], flatFlag ? 0.0f : t[2]};
	const f32* sunlight = aContext.myLightDirection;
	for (const TV3D_CloudBillboard& b : myBillboards)
	{
		const f32 p[3] = {b.myPosition[0] - camera[0], b.myPosition[1] - camera[1], b.myPosition[2] - camera[2]};
		// The depth along the view direction. A billboard whose position is level with or behind
		// the camera is skipped, which also keeps the length below from being 0.
		const f32 ahead = locLayerDot(t, p);
		if (ahead <= 0.0f || b.myDistance >= far)
			continue;
		// Fades in a straight line from the fade start to the far distance: with 1800 and 2000, a
		// distance of 1900 gives 0.5. The maximum guards against a fade start at the far distance.
		const f32 distanceFade =
			b.myDistance <= fadeStart ? 1.0f : 1.0f - (b.myDistance - fadeStart) / std::max(far - fadeStart, 0.0001f);
		// Fades out billboards the camera is about to pass through. With a size of 100 this is 0
		// at a depth of 20 and 1 from 70 on; nearer ones turn negative and are skipped by the
		// alpha test.
		const f32 nearFade = std::min((ahead - 0.2f * b.mySizeX) / std::max(0.5f * b.mySizeX, 0.0001f), 1.0f);
		f32 alpha = std::min(nearFade * b.myAlpha * distanceFade * (1.0f - transparency), 1.0f);
		if (aContext.myAlphaCapFlag)
			alpha = std::min(alpha, ourAlphaCap);
		if (alpha <= 0.001f)
			continue;
		const f32 length = std::sqrt(locLayerDot(p, p));
		const f32 v[3] = {p[0] / length, p[1] / length, p[2] / length};
		f32 h[3] = {p[0], 0.0f, p[2]};
		const f32 h2 = h[0] * h[0] + h[2] * h[2];
		// Straight above or below the camera there is no horizontal direction, so it becomes zero
		// and is not divided by almost nothing.
		if (h2 <= 0.00001f)
			h[0] = h[2] = 0.0f;
		else
		{
			h[0] /= std::sqrt(h2);
			h[2] /= std::sqrt(h2);
		}
		// Turns the horizontal view direction by the shape angle and splits it over four
		// directions, so at most two weights are above 0. A turned direction of (0.6, -0.8) gives
		// 0.6, 0, 0, 0.8, and after the division about 0.43, 0, 0, 0.57.
		const f32 c = std::cos(b.myShapeAngle);
		const f32 s = std::sin(b.myShapeAngle);
		const f32 a = c * h[0] + s * h[2];
		const f32 bb = c * h[2] - s * h[0];
		f32 factors[4] = {std::max(a, 0.0f), std::max(bb, 0.0f), std::max(-a, 0.0f), std::max(-bb, 0.0f)};
		// The small addend avoids 0/0 when the horizontal direction is zero; the weights then stay
		// 0.
		const f32 sum = factors[0] + factors[1] + factors[2] + factors[3] + 0.0000001f;
		for (f32& factor : factors)
			factor /= sum;
		// Corners: upper left, upper right, lower left, lower right.
		f32 corners[4][3];
		for (s32 k = 0; k < 3; ++k)
		{
			// The quad is two half sizes wide and high, but it stands on the billboard's position:
			// that is the middle of the lower edge, not the centre.
			const f32 side = right[k] * b.mySizeX;
			const f32 top = up[k] * 2.0f * b.mySizeY;
			corners[0][k] = b.myPosition[k] - side + top;
			corners[1][k] = b.myPosition[k] + side + top;
			corners[2][k] = b.myPosition[k] - side;
			corners[3][k] = b.myPosition[k] + side;
		}
		const f32 towards = locLayerDot(sunlight, v);
		// Close to 0 when looking against the light, towards the sun, which gives the light
		// colour, and close to 1 with the sun behind the camera, which gives the dark one.
		const f32 k = 0.5f + 0.4999f * towards;
		f32 base[3];
		for (s32 ch = 0; ch < 3; ++ch)
			base[ch] = (light[ch] + (dark[ch] - light[ch]) * k) * (1.0f - b.myClusterPosition * (1.0f - clusterShade));
		// The sideways gradient follows the sunlight's direction.
		const f32 g = (sunlight[2] * h[0] - sunlight[0] * h[2]) * sideScale;
		// With a gradient of 0.1 and a bottom shade of 0.7 the upper corners get 0.9 and 1.1 and
		// the lower ones 0.63 and 0.77.
		const f32 shade[4] = {1.0f - g, 1.0f + g, (1.0f - g) * bottomShade, (1.0f + g) * bottomShade};
		f32 colors[4][3];
		for (s32 corner = 0; corner < 4; ++corner)
			for (s32 ch = 0; ch < 3; ++ch)
				colors[corner][ch] = shade[corner] * base[ch];
		for (s32 l = 0; l < lightCount; ++l)
		{
			const TV3D_CloudHole& cloudLight = (*aContext.myLights)[size_t(l)];
			for (s32 corner = 0; corner < 4; ++corner)
			{
				const f32 ox = cloudLight.myPosition[0] - corners[0][0];
				const f32 oy = (cloudLight.myPosition[1] - corners[0][1]) * (corner < 2 ? 1.0f : 0.25f);
				const f32 oz = cloudLight.myPosition[2] - corners[0][2];
				const f32 distance = std::sqrt(ox * ox + oy * oy + oz * oz);
				if (distance >= cloudLight.myRadius)
					continue;
				// The weight falls from 1 at the light's centre to 0 at its radius. The test above
				// lets through just distances below the radius, so the radius is above 0 here.
				const f32 w = 1.0f - distance / cloudLight.myRadius;
				for (s32 ch = 0; ch < 3; ++ch)
					colors[corner][ch] += w * cloudLight.myGlow * 255.0f;
				alpha *= 1.0f - w * cloudLight.myClearing;
			}
		}
		// Tested again because the cloud lights may have lowered the alpha since the first test.
		// Below 2/256 the billboard is dropped, and full alpha would give 256, so it is held at
		// 255.
		const f32 scaledAlpha = alpha * 256.0f;
		if (scaledAlpha < 2.0f)
			continue;
		const u32 alphaByte = scaledAlpha >= 256.0f ? 255u : u32(scaledAlpha);
		// The sun's cover: the line from the camera towards the sun through
		// the billboard's plane, as a disc over the quad.
		if (towards < -0.75f && mySunOcclusion < 1.0f)
		{
			const f32 toSun[3] = {-sunlight[0], -sunlight[1], -sunlight[2]};
			const f32 denominator = locLayerDot(toSun, planeNormal);
			// At 0 the line to the sun runs parallel to the billboard and does not meet it.
			if (denominator != 0.0f)
			{
				// The distance along the line to the sun at which it meets the plane; the offset
				// is then measured from the billboard's position.
				const f32 along = locLayerDot(p, planeNormal) / denominator;
				const f32 offset[3] = {toSun[0] * along - p[0], toSun[1] * along - p[1], toSun[2] * along - p[2]};
				const f32 u = locLayerDot(offset, right) / std::max(b.mySizeX, 0.0001f);
				// The position is on the lower edge, so the height runs from 0 to 2 half sizes;
				// taking 1 off puts the disc's centre in the middle of the quad.
				const f32 w = locLayerDot(offset, up) / std::max(b.mySizeY, 0.0001f) - 1.0f;
				const f32 q = 1.0f - u * u - w * w;
				// Each billboard covers a share of what is still open, so the sum approaches 1: a
				// full hit of 0.15 on a cover of 0.5 gives 0.575.
				if (q > 0.0f)
					mySunOcclusion += std::pow(q, occlusionExponent) * d.mySunOcclusionScale * alpha * 0.15f
						* (1.0f - mySunOcclusion);
			}
		}
		// The noise follows the compass direction from the camera, one texture width per full
		// turn, so the jump of atan2 at half a turn is exactly one width. The four corners share
		// the value.
		const f32 noiseU = (std::atan2(p[2], p[0]) + b.myNoiseAngle) / 6.2831853f + b.myNoiseU;
		const f32 noiseV = b.myNoiseV + 0.8f * v[1];
		// One quarter of the texture's width, matching the column steps chosen in
		// GenerateBillboards.
		const f32 shapeU[4] = {b.myShapeColumn, b.myShapeColumn + 0.25f, b.myShapeColumn, b.myShapeColumn + 0.25f};
		const f32 shapeV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
		for (s32 corner = 0; corner < 4; ++corner)
		{
			TV3D_CloudVertex vertex;
			std::memcpy(vertex.myPosition, corners[corner], sizeof(vertex.myPosition));
			vertex.myColor = (alphaByte << 24) | (locLayerByte(colors[corner][0]) << 16) | (locLayerByte(colors[corner][1]) << 8)
				| locLayerByte(colors[corner][2]);
			vertex.myShapeUV[0] = shapeU[corner];
			vertex.myShapeUV[1] = shapeV[corner] + b.myShapeRow;
			vertex.myNoiseUV[0] = noiseU;
			vertex.myNoiseUV[1] = noiseV;
			vertex.myCorner[0] = 0;
			vertex.myCorner[1] = u8(corner);
			vertex.myCorner[2] = 0;
			vertex.myCorner[3] = 0;
			std::memcpy(vertex.myShapeFactors, factors, sizeof(factors));
			aVerticesOut.push_back(vertex);
		}
	}
}

// Expects four vertices per quad, in the corner order of BuildVertices.
void TV3D_CloudLayer::PrivDraw(const std::vector<TV3D_CloudVertex>& aVertices)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const s32 quads = s32(aVertices.size() / 4);
	// 8. Batches of at most BATCH_BILLBOARDS quads: their 16-bit indices
	// never wrap and each fits the dynamic buffers.
	for (s32 first = 0; first < quads; first += BATCH_BILLBOARDS)
	{
		const s32 count = std::min(quads - first, s32(BATCH_BILLBOARDS));
		void* vertices = nullptr;
		u16* indices = nullptr;
		s32 base = 0;
		// When no buffer space is given, the remaining batches are left out for this draw.
		if (!renderer->DrawWithBaseIndex(s32(sizeof(TV3D_CloudVertex)), &vertices, 4 * count, &indices, 6 * count, &base))
			return;
		std::memcpy(vertices, aVertices.data() + size_t(first) * 4, sizeof(TV3D_CloudVertex) * size_t(4 * count));
		for (s32 quad = 0; quad < count; ++quad)
		{
			const u16 b = u16(base + 4 * quad);
			// Two triangles that share the edge between corners 1 and 2: with a base of 100, the
			// second quad gives 104, 105, 106 and 106, 105, 107.
			const u16 six[6] = {b, u16(b + 1), u16(b + 2), u16(b + 2), u16(b + 1), u16(b + 3)};
			std::memcpy(indices + 6 * quad, six, sizeof(six));
		}
		renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 4 * count, 2 * count);
	}
}

namespace
{
	// Swaps rows and columns, so that each of the four registers filled holds one column of the
	// matrix.
	void locLayerTransposed(const QC_Matrix44& aMatrix, f32* anOut)
	{
		for (s32 row = 0; row < 4; ++row)
			for (s32 column = 0; column < 4; ++column)
				anOut[row * 4 + column] = aMatrix.m[column][row];
	}

	TV3D_CloudCamera locLayerCamera(const QR_View& aView)
	{
		TV3D_CloudCamera camera;
		// The camera's world matrix holds its axes in the first three rows and its position in the
		// fourth.
		const QC_Matrix44& world = aView.myCamera.myWorldMatrix;
		for (s32 c = 0; c < 3; ++c)
		{
			camera.myRight[c] = world.m[0][c];
			camera.myUp[c] = world.m[1][c];
			camera.myForward[c] = world.m[2][c];
			camera.myPosition[c] = world.m[3][c];
		}
		return camera;
	}
}

void TV3D_CloudLayer::Render(const TV3D_CloudDrawContext& aContext)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* view = QR_View::ourCurrentView;
	// 1.
	if (!renderer || !view || !aContext.myShader || myDefinition.myCount == 0 || myBillboards.empty()
		|| myDefinition.myDisableFlag)
		return;
	// The billboard type picks the surface here and in DrawShaftSilhouette, and it also decides
	// the quads' axes in BuildVertices, so the three have to agree.
	QR_SurfaceInstance* surface = myDefinition.myBillboardType != 0 ? myFlatSurface : myStandardSurface;
	if (!surface)
		return;
	// 4. The pixel shader's constants (CUSTOM0 .. CUSTOM3).
	const locLayerShading shading = locLayerBlendShading(myDefinition, myIndex);
	const f32* s = shading.myDecimals;
	// The first six blended decimals in table order, the last beside the light direction. The
	// backlight colour is scaled from 0..255 to 0..1.
	const f32 pixel[4][4] = {{s[0], s[1], s[2], s[3]}, {s[4], 0.0f, 0.0f, 0.0f},
		{shading.myColors[0][0] / 255.0f, shading.myColors[0][1] / 255.0f, shading.myColors[0][2] / 255.0f, 1.0f},
		{aContext.myLightDirection[0], aContext.myLightDirection[1], aContext.myLightDirection[2], s[5]}};
	// Copies sixteen floats over four consecutive constants, starting at the first.
	std::memcpy(renderer->myCustomConstants[0], pixel, sizeof(pixel));
	// 5. The vertex shader's fourteen registers.
	f32 constants[14][4] = {};
	locLayerTransposed(view->myViewMatrix, &constants[0][0]);
	locLayerTransposed(view->myCamera.myRenderProjection, &constants[4][0]);
	// Read as a scale and an offset for a distance, these give 1 at the fog's start and 0 at its
	// end: from 100 to 500, a distance of 300 gives -0.75 + 1.25 = 0.5. The minimum of 1 avoids
	// dividing by 0.
	const f32 range = std::max(view->myFogEnd - view->myFogStart, 1.0f);
	const f32 fog[4] = {-1.0f / range, view->myFogEnd / range, 1.0f, 256.0f};
	std::memcpy(constants[8], fog, sizeof(fog));
	const f32 offsets[4][4] = {{-1.0f, -1.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 0.0f, 0.0f}, {-1.0f, 1.0f, 0.0f, 0.0f},
		{1.0f, 1.0f, 0.0f, 0.0f}};
	std::memcpy(constants[9], offsets, sizeof(offsets));
	const TV3D_CloudCamera camera = locLayerCamera(*view);
	std::memcpy(constants[13], camera.myPosition, sizeof(camera.myPosition));
	constants[13][3] = 1.0f;
	// The registers are the view matrix in 0 to 3, the projection in 4 to 7, the fog in 8, the
	// corner offsets in 9 to 12 and the camera in 13.
	aContext.myShader->SetConstants(0, 14, &constants[0][0]);
	// 6. - 7.
	BuildVertices(aContext, camera, myVertices);
	if (myVertices.empty())
		return;
	// The surface instance is shared with DrawShaftSilhouette, which selects a pass by index, so
	// the neutral -1 is set before drawing.
	surface->myPassIndex = -1;
	renderer->SetObjectConstants(surface, 0xFFFFFFFFu, -1.0f, -1);
	aContext.myShader->Activate();
	PrivDraw(myVertices);
}

void TV3D_CloudLayer::DrawShaftSilhouette(const TV3D_CloudDrawContext& aContext)
{
	// The silhouette is the layer drawn with the shaft pass of its surface:
	// the same billboards, their shapes in black over the cleared target.
	QR_SurfaceInstance* surface = myDefinition.myBillboardType != 0 ? myFlatSurface : myStandardSurface;
	if (!surface)
		return;
	// A surface without this pass has no silhouette, and the layer is then skipped.
	const s32 pass = QR_Surface::GetPassIndex(surface->mySurface, "ShaftSilhouettePass");
	if (pass < 0)
		return;
	TV3D_CloudDrawContext context = aContext;
	// Shapes in one colour look the same in any order, so the sort is spared. The change is made
	// on a copy, as the caller's context is constant.
	context.mySortFlag = false;
	// BuildVertices adds to the sun's cover on each call; the value is put back after it so that
	// this extra draw does not count the same clouds twice.
	const f32 occlusion = mySunOcclusion;
	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* view = QR_View::ourCurrentView;
	if (!renderer || !view || !context.myShader)
		return;
	f32 constants[14][4] = {};
	locLayerTransposed(view->myViewMatrix, &constants[0][0]);
	locLayerTransposed(view->myCamera.myRenderProjection, &constants[4][0]);
	// The fog's scale and offset and the corner offsets stay 0 here, unlike in Render; the other
	// registers keep the same layout.
	constants[8][2] = 1.0f;
	constants[8][3] = 256.0f;
	const TV3D_CloudCamera camera = locLayerCamera(*view);
	std::memcpy(constants[13], camera.myPosition, sizeof(camera.myPosition));
	context.myShader->SetConstants(0, 14, &constants[0][0]);
	BuildVertices(context, camera, myVertices);
	mySunOcclusion = occlusion;
	if (myVertices.empty())
		return;
	surface->myPassIndex = pass;
	renderer->SetObjectConstants(surface, 0xFFFFFFFFu, -1.0f, -1);
	context.myShader->Activate();
	PrivDraw(myVertices);
	// Put back so that a later use of the shared instance does not stay on the shaft pass.
	surface->myPassIndex = -1;
}
