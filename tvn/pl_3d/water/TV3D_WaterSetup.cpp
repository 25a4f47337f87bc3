// The water module's set-up and destruction: quality, parameters, the
// shared wind texture, the depth and normal textures, the surfaces, the
// vertex shaders, the camera disc and the mesh file.
#include "TV3D_Water.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QR_Console.h"
#include "QR_CustomShader.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "TV3D_GrassWind.h"
#include "TV3D_MoodManager.h"
#include "TV3D_MoodVariable.h"
#include "TV3D_WaterShaderText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
	// Create makes the module, fixes its quality from the request and the device, and hands over
	// to Init, which runs the set-up in a fixed order: parameters, wind, textures, surfaces,
	// shaders, geometry, mood variables. The quality flag steers the depth texels, the shader
	// define, the texture slots and the shader texts, so it has to be settled first. Textures are
	// made under fixed names and picked up by those names in the surfaces, so they must exist
	// before the surfaces do. PrivReleaseAll undoes the set-up and gives up the shared instance if
	// this module still holds it.
	constexpr const char* locHighEndDefine = "HighEndWater";
	constexpr u32 locNormalHeightFlags = 130; // from the picture, no level skipping
	constexpr u32 locDepthFlags = 8326; // from the picture, no mips, no level skipping

	// The picture just points at the caller's texels, with the const cast to fit its field. Both
	// callers free the texels soon after, so the texture must not need them once this returns.
	QR_Texture* locTextureFromTexels(const char* aName, const u32* aTexels, s32 aWidth, s32 aHeight, u32 aFlags)
	{
		QR_TexturePicture picture;
		picture.myWidth = aWidth;
		picture.myHeight = aHeight;
		picture.myPixels = const_cast<u32*>(aTexels);
		return QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_OPAQUE, aFlags | QR_TEXTURE_RECREATE, &picture, -1);
	}

	// Takes the pointer by reference and clears it in either case; the release itself is skipped
	// when the renderer is already gone.
	void locReleaseTexture(QR_Texture*& aTexture)
	{
		if (aTexture && QR_Render::ourRenderer)
			aTexture->Release();
		aTexture = nullptr;
	}

	// An empty name leaves the override as it was constructed.
	void locOverride(QR_TextureOverride& anOverride, const std::string& aName)
	{
		if (!aName.empty())
			(void)QR_TextureOverride::SetTexture(&anOverride, aName.c_str());
	}

	// A name of the tweak data: a member of its root, or of the file's one
	// object (a compiled file holds its named object at the root).
	const char* locTweak(const Ice* aTweakData, const char* aName)
	{
		// Looks for the name at the root first and falls back to the root's first member. Missing
		// and empty values both come back as null, so callers need one test.
		const Ice* holder = Ice::GetMember(aTweakData, aName, Ice::FAIL_SILENT) ? aTweakData
			: aTweakData                                                      ? Ice::GetMemberAtIndex(aTweakData, 0)
																			  : nullptr;
		const char* text = holder ? Ice::GetMemberValue(holder, aName, Ice::FAIL_SILENT) : nullptr;
		return text && text[0] ? text : nullptr;
	}
}

TV3D_Water* TV3D_Water::Create(const Ice* aWaterData, bool aVeryLowQualityFlag, s32 aWaterQuality, const Ice* aTweakData)
{
	// A module left over belongs to its world, which deletes it; the new one
	// becomes the process's.
	TV3D_Water* water = new TV3D_Water();
	ourInstance = water;
	const QR_Render* renderer = QR_Render::ourRenderer;
	// The Direct3D 10 type's pixel shaders are version 4 (it keeps no
	// version number of its own).
	const s32 pixelShaders = QR_Render::ourRendererType == QR_RENDERER_D3D10 ? 0x400 : renderer ? renderer->myPixelShaderVersion : 0;
	// The major shader version is in the high byte: 0x400 gives 4 and 0x300 gives 3, both enough.
	// Without a renderer the flag is false and the water is low-end, whatever quality was asked
	// for.
	const bool capsFlag = renderer && renderer->myDeviceLimits[0] >= 8 && (pixelShaders >> 8) >= 2;
	water->myHighEndFlag = aWaterQuality >= 1 && capsFlag ? 1 : 0;
	water->myVeryLowQualityFlag = aVeryLowQualityFlag;
	water->myFullQualityFlag = !aVeryLowQualityFlag;
	// The flags above must be set before this call, because Init branches on them.
	water->Init(aWaterData, aTweakData);
	return water;
}

void TV3D_Water::Init(const Ice* aWaterData, const Ice* aTweakData)
{
	// 1.
	myGroundYObject = &myGroundYQuery;
	// ReCreateWaterMesh puts its default progress object in place when it finds null here.
	myProgressObject = nullptr;
	myBuffersDirtyFlag = true;
	ourSwitches.myReCreateWaterMeshFlag = false;
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
		myWaterY = map->GetWaterLevel();
	// 2. - 4.
	ourParams.SetDefaults();
	// Defaults are set first, then the console variables are registered, and the map's data is
	// read last so that it wins over the defaults.
	if (QR_Console* console = QR_Console::ourConsole)
	{
		ourParams.Register(*console);
		ourSwitches.Register(*console);
	}
	// The names are shared between modules, so they are reset; otherwise a name missing in this
	// map's data would keep the previous map's value.
	ourNames = TV3D_WaterNames();
	ourParams.Read(aWaterData, myHighEndFlag != 0, ourNames);
	// 5.
	(void)myDomeVerts.Init(128, 128);
	(void)myDomeIndices.Init(128, 128);
	// 6.
	if (!myGrassWindFlag)
	{
		(void)TV3D_GrassWind::Acquire();
		// Remembers that this module holds one share of the wind, so that PrivReleaseAll gives
		// back exactly one.
		myGrassWindFlag = true;
	}
	// 7.
	PrivBuildDepthTexture();
	// 8. - 9.
	PrivCreateSurfaces(aTweakData);
	// 10.
	if (!PrivCreateShaders())
		return;
	// Unlike the water shaders, a failure here doesn't stop the set-up; the error is logged and
	// myTrailShader stays null.
	PrivCreateTrailShader();
	// 11. - 13.
	PrivBuildDome();
	PrivLoadMesh();
	PrivRegisterMoodVariables();
	// 14. What the module keeps: its arrays and its two textures.
	const s64 bytes = s64(myDomeVerts.Count() + myMeshVerts.Count() + myLowMeshVerts.Count()) * s64(sizeof(TV3D_WaterVertex))
		+ s64(myDomeIndices.Count() + myMeshIndices.Count() + myLowMeshIndices.Count()) * 2
		+ s64(DEPTH_TEXTURE_SIDE) * DEPTH_TEXTURE_SIDE * 4 + s64(NOISE_TEXTURE_SIDE) * NOISE_TEXTURE_SIDE * 4;
	// The sum is made in 64 bits and capped, so a very large total can't turn negative in the
	// 32-bit field.
	myMemoryUsed = s32(std::min<s64>(bytes, 0x7fffffff));
}

// Reports a reflection once the full map mesh has both vertices and indices; the disc and the
// low-detail mesh don't count.
s32 TV3D_Water::GetNumReflections() const
{
	return myMeshVerts.Count() > 0 && myMeshIndices.Count() > 0 ? 1 : 0;
}

void TV3D_Water::Destroy()
{
	// The object must come from new, as in Create, and must not be touched after this call.
	delete this;
}

// Everything the set-up made (the destructor's part beyond the buffers).
void TV3D_Water::PrivReleaseAll()
{
	delete myWaterShader;
	delete myNoYWavesShader;
	delete myLowPass2Shader;
	delete myTrailShader;
	// Cleared so that a second run doesn't delete the same objects again.
	myWaterShader = myNoYWavesShader = myLowPass2Shader = myTrailShader = nullptr;
	ReleaseBuffers();
	delete myWaterSurface;
	delete myTrailSurface;
	myWaterSurface = myTrailSurface = nullptr;
	locReleaseTexture(myDepthTexture);
	locReleaseTexture(myNormalHeightTexture);
	if (myGrassWindFlag)
		TV3D_GrassWind::Release();
	myGrassWindFlag = false;
	// A newer module may have taken over in Create, so the shared pointer is cleared just when it
	// still names this one.
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Turns the height grid into one depth value per texel, spread over four bytes. The grid has one
// more column and row than the texture, so rows are stepped by side + 1 and the last row and
// column are not read. aTexelsOut must have room for side * side values.
void TV3D_Water::BuildDepthTexels(const u16* aGrid, f32 aWaterLevel, bool aHighEndFlag, u32* aTexelsOut)
{
	constexpr s32 side = DEPTH_TEXTURE_SIDE;
	constexpr s32 gridSide = side + 1;
	for (s32 r = 0; r < side; ++r)
		for (s32 c = 0; c < side; ++c)
		{
			// Grid heights are stored in 1/512 units: 25600 is a height of 50. Without a grid the
			// ground counts as height 0.
			const f32 height = aGrid ? f32(aGrid[std::size_t(r) * gridSide + std::size_t(c)]) / 512.0f : 0.0f;
			const f32 depth = aWaterLevel - height;
			const bool borderFlag = r == 0 || c == 0 || r == side - 1 || c == side - 1;
			s32 a = 1100;
			if (!borderFlag)
			{
				// Depth 0 sits at 520, so ground above the water still has room: depth -4 reaches
				// 0, and depth 2 gives 780. The three rings inside the border add 800, 400 and
				// 200, so the value rises step by step towards the map's edge.
				a = s32(depth * 130.0f + 520.0f);
				const auto within = [r, c](s32 aLow, s32 aHigh) { return r == aLow || c == aLow || r == aHigh || c == aHigh; };
				if (within(1, side - 2))
					a += 800;
				else if (within(2, side - 3))
					a += 400;
				else if (within(3, side - 4))
					a += 200;
			}
			// The bytes are filled one after the other, and their sum holds the value up to 1020:
			// 780 becomes 255, 255, 255, 15. A negative value gives four zeros, and the border's
			// 1100 fills all four.
			u8 bytes[4] = {};
			s32 rest = a;
			for (u8& byte : bytes)
			{
				byte = u8(std::clamp(rest, 0, 255));
				rest -= byte;
			}
			// The low end gives up the fourth byte for a steep shore ramp of its own: 0 up to a
			// depth of 0.1, about 75 at 0.6, and full from about 1.8.
			if (!aHighEndFlag)
				bytes[3] = u8(std::clamp(s32(std::floor((depth - 0.1f) * 150.0f)), 0, 255));
			aTexelsOut[std::size_t(r) * side + std::size_t(c)] =
				u32(bytes[0]) | (u32(bytes[1]) << 8) | (u32(bytes[2]) << 16) | (u32(bytes[3]) << 24);
		}
}

void TV3D_Water::PrivBuildDepthTexture()
{
	locReleaseTexture(myDepthTexture);
	if (!QR_Render::ourRenderer)
		return;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// The map is used just when its grid has the exact size BuildDepthTexels steps through.
	// Another size would read wrong rows, so the ground is then taken as flat at 0.
	const bool gridFlag = map && map->GetHeightMap() && map->GetWidth() == DEPTH_TEXTURE_SIDE + 1
		&& map->GetHeight() == DEPTH_TEXTURE_SIDE + 1;
	std::vector<u32> texels(std::size_t(DEPTH_TEXTURE_SIDE) * DEPTH_TEXTURE_SIDE);
	BuildDepthTexels(gridFlag ? map->GetHeightMap() : nullptr, map ? map->GetWaterLevel() : 0.0f, myHighEndFlag != 0,
		texels.data());
	// The texels are worked out before the lock is taken, so the device is held just for making
	// the texture.
	QR_Render::EnterDeviceLock();
	myDepthTexture = locTextureFromTexels("pl_tvnwater_depth", texels.data(), DEPTH_TEXTURE_SIDE, DEPTH_TEXTURE_SIDE, locDepthFlags);
	QR_Render::LeaveDeviceLock();
}

// Rearranges the channels in place, so it must run once per image. Bytes 10, 20, 30, 40 become 30,
// 20, 10, 40 after the red and blue swap, then 235, 30, 10, 40: the second is inverted into the
// first place, and the old first moves to the second.
void TV3D_Water::CorrectNormalHeightImage(QC_Image& anImage)
{
	if (anImage.myBitsPerPixel != 32)
		return;
	(void)anImage.SwapRedBlue();
	const s64 count = s64(anImage.myWidth) * anImage.myHeight;
	for (s64 i = 0; i < count; ++i)
	{
		u8* pixel = anImage.myData + i * 4;
		const u8 first = pixel[0];
		pixel[0] = u8(255 - pixel[1]);
		pixel[1] = first;
	}
}

QC_Image* TV3D_Water::MakeNoiseImage()
{
	QC_Image* image = QC_Image::Create(32, NOISE_TEXTURE_SIDE, NOISE_TEXTURE_SIDE);
	if (!image)
		return nullptr;
	for (u32 i = 0; i < u32(NOISE_TEXTURE_SIDE * NOISE_TEXTURE_SIDE); ++i)
	{
		// The unsigned product wraps around, which scatters the bits without a random source, so
		// the picture is the same on each run. The caller owns the image.
		const u32 value = i * 1234567u;
		std::memcpy(image->myData + std::size_t(i) * 4, &value, 4);
	}
	return image;
}

// A missing file is replaced by the noise picture, which goes through the same channel correction.
// The texture name is fixed whatever file is loaded, because PrivCreateSurfaces refers to it by
// that name.
void TV3D_Water::LoadAndCorrectNormalHeightTex(const char* aFileName)
{
	QC_Image* image = aFileName ? QC_ImageFactory::LoadImage(aFileName, 32, -1, -1) : nullptr;
	if (!image)
	{
		QC_ERROR("MAPTEAM: Could not load water file %s", aFileName ? aFileName : "");
		image = MakeNoiseImage();
		if (!image)
			return;
	}
	CorrectNormalHeightImage(*image);
	// The old texture is let go once a new image is in hand; if even the noise can't be made, the
	// method has already returned and the old one stays.
	locReleaseTexture(myNormalHeightTexture);
	if (QR_Render::ourRenderer)
	{
		QR_Render::EnterDeviceLock();
		myNormalHeightTexture = locTextureFromTexels("pl_tvnwater_normalheight", reinterpret_cast<const u32*>(image->myData),
			image->myWidth, image->myHeight, locNormalHeightFlags);
		QR_Render::LeaveDeviceLock();
	}
	QC_Image::Delete(image);
}

void TV3D_Water::PrivCreateSurfaces(const Ice* aTweakData)
{
	delete myWaterSurface;
	delete myTrailSurface;
	myWaterSurface = myTrailSurface = nullptr;
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	// The define is there for the low-end water only; a surface loaded under
	// the other quality is read again.
	bool changedFlag = false;
	if (myHighEndFlag)
		changedFlag = renderer->RemoveShaderDefine(locHighEndDefine);
	else
	{
		// Removing first tells whether the define was already there, and adding it afterwards
		// leaves it set once. If it was missing, the surface may have been loaded for the high end
		// and is reloaded below.
		changedFlag = !renderer->RemoveShaderDefine(locHighEndDefine);
		(void)renderer->AddShaderDefine(locHighEndDefine);
	}
	// Must come before the surface instance, whose first slot names the texture made here. The
	// depth texture in the third slot was made earlier in Init.
	LoadAndCorrectNormalHeightTex(ourNames.myNormalAndHeight.c_str());
	const bool highFlag = myHighEndFlag != 0;
	const std::string slots[8] = {"pl_tvnwater_normalheight", highFlag ? ourNames.myWaveFoamScrollingMask : "pl_tvnwater_normalheight",
		"pl_tvnwater_depth", ourNames.myFoam, highFlag ? "pl_waterreflection" : "$MAPENVMAP", ourNames.myNormalMask,
		ourNames.myFoamMask, "pl_grasswind_tex"};
	QR_TextureOverride overrides[8];
	for (s32 slot = 0; slot < 8; ++slot)
		locOverride(overrides[slot], slots[slot]);
	if (const char* name = locTweak(aTweakData, "myTvnWaterShader"))
	{
		std::string normal = name;
		// The slashes are changed for the reload alone; the instance is asked for under the name
		// as written. The reload has to come first, or the instance would be made from the surface
		// read under the other quality.
		std::replace(normal.begin(), normal.end(), '\\', '/');
		if (changedFlag)
			(void)QR_Surface::Reload(normal.c_str());
		myWaterSurface = QR_Surface::GetSurfaceInstance(name, 8, overrides);
	}
	QR_TextureOverride trail[2];
	locOverride(trail[0], ourNames.myTrailFoam);
	locOverride(trail[1], ourNames.myTrailNoise);
	if (const char* name = locTweak(aTweakData, "myTvnWaterTrailShader"))
		myTrailSurface = QR_Surface::GetSurfaceInstance(name, 2, trail);
}

// Compiles two shaders per quality: with and without waves for the high end, base and foam passes
// for the low end. Both are needed for success. If the second fails, the first stays in its member
// until PrivReleaseAll.
bool TV3D_Water::PrivCreateShaders()
{
	const bool highFlag = myHighEndFlag != 0;
	myShaderTexts[0] = highFlag ? TV3D_WaterShaderText::HighEnd(true) : TV3D_WaterShaderText::LowEnd();
	myShaderTexts[1] = highFlag ? TV3D_WaterShaderText::HighEnd(false) : std::string();
	myShaderTexts[2] = highFlag ? std::string() : TV3D_WaterShaderText::LowEndPass2();
	// A shader whose Init fails is deleted here, so callers get either a ready shader or null.
	const auto make = [this](s32 aText, const char* aName, const char* anError) -> QR_CustomShader* {
		QR_CustomShader* shader = QR_CustomShader::Create();
		if (!shader || !shader->Init(aName, myShaderTexts[aText].c_str(), TV3D_WaterShaderText::Layout(), SHADER_REGISTERS, true))
		{
			delete shader;
			QC_ERROR("%s", anError);
			return nullptr;
		}
		return shader;
	};
	myWaterShader = make(0, "tvnwater", "TECHTEAM: TV3D_Water: CreateCustomShader failed!");
	if (!myWaterShader)
		return false;
	if (highFlag)
		myNoYWavesShader = make(1, "tvnwater_noywaves", "TECHTEAM: TV3D_Water: CreateCustomShaderNoYWaves failed!");
	else
		myLowPass2Shader = make(2, "tvnwater_lowpass2", "TECHTEAM: TV3D_Water: CreateCustomShaderLowPass2 failed!");
	return highFlag ? myNoYWavesShader != nullptr : myLowPass2Shader != nullptr;
}

void TV3D_Water::PrivCreateTrailShader()
{
	delete myTrailShader;
	myTrailShader = nullptr;
	myTrailShaderText = TV3D_WaterShaderText::Trail();
	QR_CustomShader* shader = QR_CustomShader::Create();
	if (!shader || !shader->Init("tvnwatertrail", myTrailShaderText.c_str(), TV3D_WaterShaderText::TrailLayout(), TRAIL_SHADER_REGISTERS, true))
	{
		delete shader;
		QC_ERROR("TECHTEAM: TV3D_Water: CreateCustomShaderTrail failed!");
		return;
	}
	myTrailShader = shader;
}

void TV3D_Water::PrivBuildDome()
{
	(void)myDomeVerts.SetSize(0);
	(void)myDomeIndices.SetSize(0);
	// Scales the curve below so that it runs from 0 at the centre to 1 at the rim; 0.8 to the
	// power 25 is about 0.0038.
	const f32 far = 1.0f - std::pow(0.8f, 25.0f);
	for (s32 i = 0; i < DOME_SIZE; ++i)
		for (s32 j = 0; j < DOME_SIZE; ++j)
		{
			const f32 u = 2.0f * f32(i) / f32(DOME_SIZE - 1) - 1.0f;
			const f32 v = 2.0f * f32(j) / f32(DOME_SIZE - 1) - 1.0f;
			// The larger of the two distances makes square rings, and dividing by the true length
			// below bends each ring into a circle.
			const f32 r = std::max(std::fabs(u), std::fabs(v));
			const f32 length = std::sqrt(u * u + v * v);
			// The power packs vertices near the camera: at r = 0.5 the distance is about 3.4
			// percent of myDomeRadius, while at r = 1 it is half of it.
			const f32 scale = myDomeRadius * 0.5f * (std::pow(0.8f + 0.2f * r, 25.0f) - std::pow(0.8f, 25.0f)) / far;
			TV3D_WaterVertex vertex;
			// The centre vertex has no direction, so the length test keeps it at 0 instead of
			// dividing by zero.
			vertex.myX = length > 0.0f ? v / length * scale : 0.0f;
			vertex.myZ = length > 0.0f ? u / length * scale : 0.0f;
			vertex.myColor = 0xFFFFFFFFu;
			(void)myDomeVerts.Add(vertex);
		}
	for (s32 i = 0; i < DOME_SIZE - 1; ++i)
		for (s32 j = 0; j < DOME_SIZE - 1; ++j)
		{
			// Each cell becomes two triangles sharing the edge from a to b. With 4 vertices a
			// side, the first cell gives 0, 5, 1 and 0, 4, 5. Indices are 16 bits, so DOME_SIZE
			// must not go above 256.
			const u16 a = u16(i * DOME_SIZE + j);
			const u16 b = u16((i + 1) * DOME_SIZE + j + 1);
			const u16 c = u16(i * DOME_SIZE + j + 1);
			const u16 d = u16((i + 1) * DOME_SIZE + j);
			for (u16 index : {a, b, c, a, d, b})
				(void)myDomeIndices.Add(index);
		}
}

void TV3D_Water::PrivLoadMesh()
{
	const std::string& file = ourNames.myWaterMeshFile;
	if (file.empty())
	{
		QC_ERROR("MAPTEAM: Water mesh is missing, re-export!");
		(void)PrivFinish(false);
	}
	else if (!LoadWaterMesh(file.c_str()))
		QC_ERROR("MAPTEAM: Failed loading water mesh, re-export!");
	// Logged as an error but not fatal: PrivDrawBuffers falls back to the full mesh when the
	// low-detail buffers are missing.
	if (myLowMeshVerts.Count() == 0 || myLowMeshIndices.Count() == 0)
		QC_ERROR("MAPTEAM: Missing lowpoly water mesh in '%s' - click Generate Water Mesh in Environment Settings in TVNEd.",
			file.c_str());
}

void TV3D_Water::PrivRegisterMoodVariables()
{
	TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance();
	// Without a mood manager the pixel constants use the water's own parameters.
	if (!moods)
		return;
	moods->RegisterVariable(TV3D_MoodVariable("myWater.myRippleSoftener", MOOD_DATATYPE_DECIMAL), true);
	moods->RegisterVariable(TV3D_MoodVariable("myWater.myColorScale", MOOD_DATATYPE_RGB), true);
	moods->RegisterVariable(TV3D_MoodVariable("myWater.mySpecExponent", MOOD_DATATYPE_DECIMAL), true);
	moods->RegisterVariable(TV3D_MoodVariable("myWater.mySunReflectionScale", MOOD_DATATYPE_DECIMAL), true);
}
