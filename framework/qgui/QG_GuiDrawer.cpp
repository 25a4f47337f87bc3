/*
 * Queues a GUI frame as draw commands in screen fractions (0 to 1) and turns them into vertices on
 * Flush. A skin is loaded first: its texture, the prefabs cut from it, then the fonts; callers
 * look up indices by name and pass them to the queueing methods. Those store their arguments in
 * myCommands or myLateCommands and put text into the shared buffer myText, which commands refer to
 * by offset. Render walks the queue in order, groups neighbours of one kind and hands each group
 * to the method that draws it. It also notices a changed resolution, which costs that frame.
 */
#include "QG_GuiDrawer.h"

#include "Ice.h"
#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Image.h"
#include "QG_CustomDraw.h"
#include "QG_Font.h"
#include "QG_TextMarkup.h"
#include "QI_Input.h"
#include "QI_Time.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	// The field order matters: the wireframe pass copies just the first 20 bytes of a vertex
	// (position, rhw and colour), so the texture coordinates have to stay last.
	struct locVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};
	static_assert(sizeof(locVertex) == QG_GuiDrawer::VERTEX_SIZE);

	// Prefab coordinates: truncated, then shifted by half a pixel (whole
	// pixels in the wireframe pass). Truncated as floats: a skin's numbers
	// may lie beyond an integer (or be no number at all).
	f32 locSnap(f32 aValue, bool aWireframeFlag = false)
	{
		// 10.7 becomes 9.5 for a textured quad and 10 in the wireframe pass. Truncation goes
		// towards zero, so -0.4 becomes -0.5 and not -1.5.
		return aWireframeFlag ? std::trunc(aValue) : std::trunc(aValue) - 0.5f;
	}

	// Lower case, "\" as "/", the extension after the last "." cut.
	std::string locTextureKey(const char* aName)
	{
		std::string name(aName);
		// A slash forgets the dot seen so far, so a dot in a directory name is not taken for an
		// extension: "UI.v1\Icon.TGA" becomes "ui.v1/icon". The backslash is replaced before the
		// slash test, so both kinds of separator do this.
		size_t dot = std::string::npos;
		for (size_t i = 0; i < name.size(); ++i)
		{
			if (name[i] == '\\')
				name[i] = '/';
			if (name[i] == '/')
				dot = std::string::npos;
			else if (name[i] == '.')
				dot = i;
			name[i] = QC_LowerAscii(name[i]);
		}
		if (dot != std::string::npos)
			name.resize(dot);
		return name;
	}

	f32 locNumber(const Ice* aNode, const char* aName)
	{
		// A missing member and text that is not a number both give 0, so callers cannot tell them
		// from a written 0.
		const char* value = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return value ? f32(std::atof(value)) : 0.0f;
	}
}

QG_GuiDrawer* QG_GuiDrawer::ourInstance = nullptr;
bool QG_GuiDrawer::ourSkinTextureV2Flag = false;

QG_GuiDrawer* QG_GuiDrawer::Create(const char* aSkinFile)
{
	// An existing drawer is returned as it is, and the skin file passed in is then ignored.
	// Destroy has to come first to switch to another file.
	if (ourInstance)
		return ourInstance;
	IceOwner file(Ice::Create(aSkinFile));
	if (!file.Get())
	{
		QC_ERROR("QG_GuiDrawer::Create(): failed to load '%s", aSkinFile ? aSkinFile : "");
		return nullptr;
	}
	// The first skin in the file is the one used; further entries are not looked at.
	const Ice* skins = Ice::GetMember(file, "mySkinFile.mySkins", Ice::FAIL_LOG);
	const Ice* skin = skins && Ice::GetNumMembers(skins, true) > 0 ? Ice::GetMemberAtIndex(skins, 0) : nullptr;
	QG_GuiDrawer* drawer = new QG_GuiDrawer();
	// The drawer becomes the shared instance after its skin has loaded completely. On failure the
	// destructor cleans up whatever part was built, and ourInstance stays null.
	if (!skin || !drawer->Skin_Init(skin))
	{
		delete drawer;
		return nullptr;
	}
	SetInstance(drawer);
	return drawer;
}

void QG_GuiDrawer::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

QG_GuiDrawer::QG_GuiDrawer()
{
	myPrefabs.reserve(32);
	myCommands.reserve(512);
	myLateCommands.reserve(32);
	// This is the buffer's size, not its use: myTextUsed counts the characters taken, and
	// PrintText enlarges the buffer when a string does not fit.
	myText.resize(2048);
	if (QR_Render* render = QR_Render::ourRenderer)
	{
		myWidth = f32(render->mySettings.myWidth);
		myHeight = f32(render->mySettings.myHeight);
		// The resolution at creation stays the reference for authored texture sizes and for the
		// aspect correction, while myWidth and myHeight follow later changes.
		myInitialWidth = myWidth;
		myInitialHeight = myHeight;
		(void)render->ReserveDynamicVertexBuffer(4096 * VERTEX_SIZE);
	}
}

QG_GuiDrawer::~QG_GuiDrawer()
{
	// Surfaces are owned outright and deleted; fonts, models, videos and the line texture are
	// reference counted and released. The fonts let go before their collection is destroyed.
	delete mySkinSurface;
	for (FontEntry& entry : myFonts)
		entry.myFont->Release();
	QG_TTFFontCollection::Destroy();
	ClearTextures();
	for (MediaEntry<QG_DrawerModel>& entry : myModels)
		entry.myMedia->Release();
	for (MediaEntry<QG_DrawerVideo>& entry : myVideos)
		entry.myMedia->Release();
	delete myModelView;
	delete myLineSurface;
	if (myLineTexture)
		myLineTexture->Release();
	// A drawer deleted after a failed Create was never the shared instance, so the pointer is
	// cleared just when it points here.
	if (ourInstance == this)
		ourInstance = nullptr;
}

// --- Skin ---

bool QG_GuiDrawer::Skin_Init(const Ice* aSkin)
{
	if (!Ice::IsType(aSkin, "PLP_Skin"))
	{
		QC_ERROR("QG_GuiDrawer::Skin_Init(): skin object is not of type 'PLP_Skin'");
		return false;
	}
	// The order of these steps is fixed: the prefabs divide by the texture size that
	// SetSkinTexture stores, and InitRenderResources looks up a prefab by name.
	const char* fileName = Ice::GetMemberValue(aSkin, "myFileName", Ice::FAIL_SILENT);
	if (!SetSkinTexture(fileName))
		return false;
	if (!InitPrefabs(Ice::GetMember(aSkin, "myPrefabs", Ice::FAIL_SILENT)))
		return false;
	if (!InitFonts(aSkin))
	{
		QC_ERROR("QG_GuiDrawer::Skin_Init(): failed to init fonts for skin file '%s'", fileName ? fileName : "");
		return false;
	}
	return InitRenderResources();
}

bool QG_GuiDrawer::InitRenderResources()
{
	// If the skin has no such prefab the look-up logs it and gives 0, so the candidate box is then
	// drawn with the first prefab.
	myImePrefab = GetPrefabIndex("IME_CandidateList");
	if (!myModelView)
	{
		myModelView = new QR_View(nullptr);
		myModelView->myCamera.SetNearFar(0.1f, 300.0f);
		// This is the far plane of 300 squared; the two numbers have to be changed together.
		myModelView->myCamera.myFarPlaneSquared = 90000.0f;
		myModelView->myAmbientColor = 0x2F2F2F;
	}
	// A missing line texture does not fail the skin: the method returns true either way. Both
	// resources are made once and kept when the method runs again.
	if (!myLineTexture)
	{
		myLineTexture = QR_Texture::GetTexture(LINE_TEXTURE, nullptr, QR_ALPHA_BLEND, QR_TEXTURE_NO_FALLBACK, nullptr, -1);
		if (myLineTexture)
			myLineSurface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", myLineTexture->myName);
	}
	return true;
}

bool QG_GuiDrawer::SetSkinTexture(const char* aFileName)
{
	const char* name = aFileName ? aFileName : "";
	// The variant switch is part of the test, because the same name stands for another file once
	// ourSkinTextureV2Flag changes.
	if (mySkinSurface && QC_CompareNoCase(mySkinTextureName, name) == 0 && mySkinTextureV2Flag == ourSkinTextureV2Flag)
		return true;
	// The old skin is dropped before the new one is loaded, so a failed load leaves no skin
	// surface, and the cleared name lets the next call try again.
	mySkinTextureName.Clear();
	delete mySkinSurface;
	mySkinSurface = nullptr;
	// Under the variant switch the loader looks for the "_v2" file first.
	const bool v2Flag = ourSkinTextureV2Flag;
	// The suffix is set on the texture loader itself, not on this one request, so it is removed
	// right after the load; otherwise later textures would be looked up with it too.
	if (v2Flag)
		QR_Texture::SetNameSuffix("_v2", false);
	// GUI art is placed by its pixels: the texture quality never halves it.
	QR_Texture* texture =
		QR_Texture::GetTexture(name, nullptr, QR_ALPHA_BLEND, QR_TEXTURE_NO_FALLBACK | QR_TEXTURE_NO_SKIP, nullptr, -1);
	if (v2Flag)
		QR_Texture::SetNameSuffix(nullptr, false);
	if (!texture)
	{
		QC_ERROR("failed to load texture '%s", name);
		return false;
	}
	mySkinSurface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", texture->myName);
	// The size is read before Release, after which this code no longer holds a reference to the
	// texture.
	const f32 width = f32(texture->myWidth);
	const f32 height = f32(texture->myHeight);
	texture->Release();
	if (!mySkinSurface)
	{
		QC_ERROR("failed to load texture '%s", name);
		return false;
	}
	// Size, name and variant are stored after both texture and surface exist, so they describe a
	// skin that really loaded.
	mySkinTextureWidth = width;
	mySkinTextureHeight = height;
	mySkinTextureName = name;
	mySkinTextureV2Flag = v2Flag;
	return true;
}

bool QG_GuiDrawer::InitPrefabs(const Ice* aPrefabs)
{
	// An empty list is an error because index 0 is the fallback for unknown prefab names and so
	// has to exist.
	const u32 count = aPrefabs ? Ice::GetNumMembers(aPrefabs, true) : 0;
	if (count == 0)
	{
		QC_ERROR("QG_GuiDrawer::InitPrefabs(): skin file contained 0 prefabs");
		return false;
	}
	myPrefabs.reserve(myPrefabs.size() + count);
	const f32 width = mySkinTextureWidth;
	const f32 height = mySkinTextureHeight;
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(aPrefabs, i);
		const f32 startX = locNumber(entry, "myStart.x");
		const f32 startZ = locNumber(entry, "myStart.z");
		const f32 endX = locNumber(entry, "myEnd.x");
		const f32 endZ = locNumber(entry, "myEnd.z");
		const f32 innerStartX = locNumber(entry, "myInnerStart.x");
		const f32 innerStartZ = locNumber(entry, "myInnerStart.z");
		const f32 innerEndX = locNumber(entry, "myInnerEnd.x");
		const f32 innerEndZ = locNumber(entry, "myInnerEnd.z");
		// Corners are given in skin pixels and stored as fractions of the texture. On a skin 256
		// wide, start 64, inner start 72, inner end 88 and end 96 give myU 0.25, myDu 0.125 and a
		// left and right border of 8 / 256 = 0.03125 each.
		QG_Prefab prefab;
		prefab.myNameHash = Ice::GetName(entry);
		prefab.myU = startX / width;
		prefab.myV = startZ / height;
		prefab.myDu = (endX - startX) / width;
		prefab.myDv = (endZ - startZ) / height;
		prefab.myInnerLeft = (innerStartX - startX) / width;
		prefab.myInnerRight = (endX - innerEndX) / width;
		prefab.myInnerTop = (innerStartZ - startZ) / height;
		prefab.myInnerBottom = (endZ - innerEndZ) / height;
		// The exact comparison with 0 works because equal coordinates subtract to exactly 0. Inner
		// corners left out of the skin read as 0, not as the outer ones, so a plain prefab has to
		// write them.
		prefab.myPlainFlag = prefab.myInnerLeft == 0.0f && prefab.myInnerRight == 0.0f && prefab.myInnerTop == 0.0f
			&& prefab.myInnerBottom == 0.0f;
		prefab.myPixelWidth = endX - startX;
		prefab.myPixelHeight = endZ - startZ;
		myPrefabs.push_back(prefab);
	}
	return true;
}

bool QG_GuiDrawer::InitFonts(const Ice* aSkin)
{
	// The collection comes first, then its faces, then the character ranges that refer to faces by
	// name hash, then the sized fonts. Missing faces or fonts fail the skin; missing ranges do
	// not.
	if (!QG_TTFFontCollection::Create())
		return false;
	QG_TTFFontCollection* collection = QG_TTFFontCollection::GetInstance();
	const Ice* faces = Ice::GetMember(aSkin, "myFontData", Ice::FAIL_SILENT);
	if (!faces)
		return false;
	for (u32 i = 0, count = Ice::GetNumMembers(faces, true); i < count; ++i)
	{
		const Ice* face = Ice::GetMemberAtIndex(faces, i);
		if (!collection->AddFont(Ice::GetMemberValue(face, "myFont", Ice::FAIL_SILENT), Ice::GetName(face),
				locNumber(face, "myHeightAdjustment")))
			return false;
	}
	if (const Ice* ranges = Ice::GetMember(aSkin, "myFontRanges", Ice::FAIL_SILENT))
		for (u32 i = 0, count = Ice::GetNumMembers(ranges, true); i < count; ++i)
		{
			const Ice* range = Ice::GetMemberAtIndex(ranges, i);
			const char* first = Ice::GetMemberValue(range, "myStartCharacter", Ice::FAIL_SILENT);
			const char* end = Ice::GetMemberValue(range, "myEndCharacter", Ice::FAIL_SILENT);
			const char* face = Ice::GetMemberValue(range, "myFont", Ice::FAIL_SILENT);
			// Base 0 lets the skin write a character code in decimal or, with "0x", in
			// hexadecimal; a leading 0 means octal. A missing bound reads as 0, and so does the
			// hash of a missing face.
			collection->SetCharacterRange(first ? u32(std::strtoul(first, nullptr, 0)) : 0,
				end ? u32(std::strtoul(end, nullptr, 0)) : 0, face ? QC_HashString(face) : 0);
		}
	const Ice* fonts = Ice::GetMember(aSkin, "myFonts", Ice::FAIL_SILENT);
	if (!fonts)
		return false;
	for (u32 i = 0, count = Ice::GetNumMembers(fonts, true); i < count; ++i)
	{
		const Ice* font = Ice::GetMemberAtIndex(fonts, i);
		// Integers as the data layer reads them (saturating), whatever number is written.
		if (!AddFont(Ice::GetName(font), Ice::GetMemberValueInt(Ice::FAIL_SILENT, "mySize", font),
				Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myColorRed", font),
				Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myColorGreen", font),
				Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myColorBlue", font),
				Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myShadow", font) != 0))
			return false;
	}
	return true;
}

bool QG_GuiDrawer::AddFont(u32 aNameHash, s32 aSize, s32 aRed, s32 aGreen, s32 aBlue, bool aShadowFlag)
{
	// Each component keeps its low 8 bits, so a value out of range wraps and is not clamped: 300
	// becomes 44. The alpha is fully opaque.
	const u32 color = 0xFF000000u | u32(aRed & 0xFF) << 16 | u32(aGreen & 0xFF) << 8 | u32(aBlue & 0xFF);
	// The factor is 1/768: a skin size of 24 asks for a font of 0.03125.
	QG_Font* font = QG_Font::Get(f32(aSize) * 0.0013020834f, color, aShadowFlag);
	if (!font)
		return false;
	myFonts.push_back({aNameHash, font});
	// A hash of -1 marks a font without a name. One that already has a name keeps it, while the
	// new name still finds the font through its entry in myFonts.
	if (font->myNameHash == -1)
		font->myNameHash = s32(aNameHash);
	return true;
}

// --- Look-ups ---

s32 QG_GuiDrawer::GetPrefabIndex(const char* aName)
{
	// An empty name quietly means prefab 0, while an unknown one is logged and gives 0 as well, so
	// the result can be used as an index without a check. Among equal names the first entry wins.
	if (!aName || !aName[0])
		return 0;
	const u32 hash = QC_HashString(aName);
	for (size_t i = 0; i < myPrefabs.size(); ++i)
		if (myPrefabs[i].myNameHash == hash)
			return s32(i);
	QC_LOG("MISSING PREFAB: %s", aName);
	return 0;
}

s32 QG_GuiDrawer::GetFontIndex(const char* aName)
{
	// Works as GetPrefabIndex does: no name and an unknown name both lead to font 0, and the
	// unknown one is logged.
	if (!aName || !aName[0])
		return 0;
	const u32 hash = QC_HashString(aName);
	for (size_t i = 0; i < myFonts.size(); ++i)
		if (myFonts[i].myNameHash == hash)
			return s32(i);
	QC_LOG("Could not find font \"%s\", using #0", aName);
	return 0;
}

s32 QG_GuiDrawer::LoadTexture(const char* aFileName)
{
	// Unlike the prefab and font look-ups this one reports failure with -1, which DrawTexture
	// ignores when it is passed on.
	if (!aFileName || !aFileName[0] || std::strlen(aFileName) > size_t(MAX_NAME_LENGTH))
		return -1;
	const std::string key = locTextureKey(aFileName);
	// An entry made by SetTextureFromImage is stored under its name as given, so it is found here
	// if that name is already lower case, with "/" and without an extension.
	for (size_t i = 0; i < myTextures.size(); ++i)
		if (key == myTextures[i].myName.GetText())
			return s32(i);
	QR_Texture* texture =
		QR_Texture::GetTexture(aFileName, nullptr, QR_ALPHA_BLEND, QR_TEXTURE_NO_FALLBACK | QR_TEXTURE_NO_SKIP, nullptr, -1);
	// A failed load leaves no entry behind, so asking for the same file again tries the load
	// again.
	if (!texture)
		return -1;
	QR_SurfaceInstance* surface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", texture->myName);
	const f32 width = f32(texture->myWidth);
	const f32 height = f32(texture->myHeight);
	texture->Release();
	if (!surface)
		return -1;
	myTextures.push_back({QC_Str<char>(key.c_str()), surface, width, height});
	return s32(myTextures.size()) - 1;
}

s32 QG_GuiDrawer::SetTextureFromImage(const char* aName, const QC_Image* anImage)
{
	if (!aName || !aName[0] || std::strlen(aName) > size_t(MAX_NAME_LENGTH) || !anImage || anImage->myWidth <= 0 ||
		anImage->myHeight <= 0)
		return -1;
	// The texels as 0xAARRGGBB, whatever the image's depth.
	std::vector<u32> texels(size_t(anImage->myWidth) * size_t(anImage->myHeight));
	for (s32 y = 0; y < anImage->myHeight; ++y)
		for (s32 x = 0; x < anImage->myWidth; ++x)
		{
			u8 rgba[4];
			if (!anImage->GetPixelRGBA(x, y, rgba))
				return -1;
			// The image gives red, green, blue, alpha: the bytes 11 22 33 FF (hexadecimal) are
			// packed as 0xFF112233.
			texels[size_t(y) * size_t(anImage->myWidth) + size_t(x)] =
				u32(rgba[3]) << 24 | u32(rgba[0]) << 16 | u32(rgba[1]) << 8 | u32(rgba[2]);
		}
	QR_TexturePicture picture;
	picture.myWidth = anImage->myWidth;
	picture.myHeight = anImage->myHeight;
	picture.myBitsPerPixel = 32;
	// The picture only points at the texels, so the vector has to live until GetTexture has read
	// them.
	picture.myPixels = texels.data();
	// A new texture name every time: the replaced texture may still be held.
	static u32 ourImageCount = 0;
	QC_Str<char> textureName;
	textureName.Format("guiimage_%u.dum", ++ourImageCount);
	QR_Texture* texture = QR_Texture::GetTexture(textureName, nullptr, QR_ALPHA_BLEND,
		QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_KEEP_SIZE | QR_TEXTURE_NO_DDS | QR_TEXTURE_NO_FALLBACK, &picture, -1);
	if (!texture)
		return -1;
	QR_SurfaceInstance* surface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", textureName);
	const f32 width = f32(texture->myWidth);
	const f32 height = f32(texture->myHeight);
	texture->Release();
	if (!surface)
		return -1;
	// A known name keeps its slot, so indices handed out earlier show the new image. This comes
	// after the new surface exists, so a failure above leaves the old image in place. The name is
	// compared exactly, case included.
	for (size_t i = 0; i < myTextures.size(); ++i)
		if (std::strcmp(myTextures[i].myName.GetText(), aName) == 0)
		{
			delete myTextures[i].mySurface;
			myTextures[i] = {QC_Str<char>(aName), surface, width, height};
			return s32(i);
		}
	myTextures.push_back({QC_Str<char>(aName), surface, width, height});
	return s32(myTextures.size()) - 1;
}

// Indices handed out before no longer name a texture after this, and queued texture commands hold
// such indices, so it belongs where none are waiting.
void QG_GuiDrawer::ClearTextures()
{
	while (!myTextures.empty())
	{
		delete myTextures.back().mySurface;
		myTextures.pop_back();
	}
}

bool QG_GuiDrawer::GetTextureSize(s32 anIndex, f32 aSizeOut[2]) const
{
	if (anIndex < 0 || size_t(anIndex) >= myTextures.size())
		return false;
	// The size is a fraction of the current screen: a texture 256 wide is 0.25 on a screen 1024
	// wide and 0.125 on one of 2048, so it covers the same pixels.
	aSizeOut[0] = myTextures[size_t(anIndex)].myWidth / myWidth;
	aSizeOut[1] = myTextures[size_t(anIndex)].myHeight / myHeight;
	return true;
}

bool QG_GuiDrawer::GetTextureAuthoredSize(s32 anIndex, f32 aSizeOut[2]) const
{
	if (anIndex < 0 || size_t(anIndex) >= myTextures.size())
		return false;
	// The texture keeps its share of the screen height and its shape. With 1024 by 768 at creation
	// and 1920 by 1080 now, a 256 by 256 texture gives 0.25 * 0.75 = 0.1875 and 0.3333, which is
	// 360 by 360 pixels.
	aSizeOut[0] = myTextures[size_t(anIndex)].myWidth / myInitialWidth * myAspectCorrection;
	aSizeOut[1] = myTextures[size_t(anIndex)].myHeight / myInitialHeight;
	return true;
}

QG_Font* QG_GuiDrawer::GetFont(s32 anIndex) const
{
	// An index out of range gives null, which the text methods treat as nothing to measure or
	// draw.
	return anIndex >= 0 && size_t(anIndex) < myFonts.size() ? myFonts[size_t(anIndex)].myFont : nullptr;
}

f32 QG_GuiDrawer::GetFontLineHeight(s32 anIndex) const
{
	const QG_Font* font = GetFont(anIndex);
	return font ? font->GetLineHeight() : 0.0f;
}

f32 QG_GuiDrawer::GetTextWidth(s32 aFont, const char16_t* aText, s32 aLength) const
{
	QG_Font* font = GetFont(aFont);
	return font ? font->GetTextWidth(aText, aLength, true) : 0.0f;
}

const QG_Prefab* QG_GuiDrawer::GetPrefab(s32 anIndex) const
{
	return anIndex >= 0 && size_t(anIndex) < myPrefabs.size() ? &myPrefabs[size_t(anIndex)] : nullptr;
}

// The size of one of a prefab's nine parts, in skin pixels. Parts 0 to 3 are the corners (top
// left, top right, bottom left, bottom right), 4 and 5 the left and right edges, 6 and 7 the top
// and bottom edges, 8 the middle. An unknown prefab or part gives 1 by 1.
void QG_GuiDrawer::GetPrefabPartSize(s32 aPrefab, s32 aPart, f32& aWidthOut, f32& aHeightOut) const
{
	const QG_Prefab* prefab = GetPrefab(aPrefab);
	aWidthOut = aHeightOut = 1.0f;
	if (!prefab)
		return;
	const f32 left = prefab->myInnerLeft * mySkinTextureWidth;
	const f32 right = prefab->myInnerRight * mySkinTextureWidth;
	const f32 middleWidth = (prefab->myDu - prefab->myInnerLeft - prefab->myInnerRight) * mySkinTextureWidth;
	const f32 top = prefab->myInnerTop * mySkinTextureHeight;
	const f32 bottom = prefab->myInnerBottom * mySkinTextureHeight;
	const f32 middleHeight = (prefab->myDv - prefab->myInnerTop - prefab->myInnerBottom) * mySkinTextureHeight;
	// Per part: the column (left, middle, right) and the row (top, middle, bottom).
	static const s32 ourColumns[9] = {0, 2, 0, 2, 0, 2, 1, 1, 1};
	static const s32 ourRows[9] = {0, 0, 2, 2, 1, 1, 0, 2, 1};
	if (aPart < 0 || aPart > 8)
		return;
	const f32 widths[3] = {left, middleWidth, right};
	const f32 heights[3] = {top, middleHeight, bottom};
	aWidthOut = widths[ourColumns[aPart]];
	aHeightOut = heights[ourRows[aPart]];
}

// --- Queueing ---

void QG_GuiDrawer::DrawPrefab(const f32 aRect[4], s32 aPrefab, u32 aColor)
{
	QG_DrawCommand command;
	command.myKind = QG_DrawCommand::KIND_PREFAB;
	command.myColor = aColor;
	command.myPrefab = aPrefab;
	std::memcpy(command.myRect, aRect, sizeof(command.myRect));
	f32* rect = command.myRect;
	// A rectangle whose right edge lies left of its left edge is turned round and shrunk to a
	// quarter: 0.5 to 0.3 becomes 0.3 + 0.2 * 1.25 = 0.55, a width of 0.05. Equal edges stay
	// equal, so the command is dropped below.
	if (rect[0] >= rect[2])
		rect[2] = rect[2] + (rect[0] - rect[2]) * 1.25f;
	if (rect[1] >= rect[3])
		rect[3] = rect[3] + (rect[1] - rect[3]) * 1.25f;
	if (rect[0] < rect[2] && rect[1] < rect[3])
		myCommands.push_back(command);
}

void QG_GuiDrawer::DrawTexture(const f32 aRect[4], s32 aTexture, u32 aColor, f32 aRotation)
{
	if (aTexture < 0 || size_t(aTexture) >= myTextures.size())
		return;
	QG_DrawCommand command;
	command.myKind = QG_DrawCommand::KIND_TEXTURE;
	command.myColor = aColor;
	command.myTexture = aTexture;
	command.myRotation = aRotation;
	command.myRect[0] = aRect[0];
	command.myRect[1] = aRect[1];
	// Unlike the other commands this one holds width and height in its last two numbers. A
	// negative width tells PrivDrawTexture to use the texture's own size.
	command.myRect[2] = aRect[2] - aRect[0];
	command.myRect[3] = aRect[3] - aRect[1];
	myCommands.push_back(command);
}

void QG_GuiDrawer::DrawCustom(const f32 aRect[4], QG_CustomDraw* aWidget, bool aCustomFlag)
{
	QG_DrawCommand command;
	command.myKind = QG_DrawCommand::KIND_CUSTOM;
	std::memcpy(command.myRect, aRect, sizeof(command.myRect));
	// Just the pointer is queued, so the widget has to outlive the next Flush. Empty rectangles
	// are sorted out in Render.
	command.myWidget = aWidget;
	command.myCustomFlag = aCustomFlag;
	myCommands.push_back(command);
}

void QG_GuiDrawer::PrintText(s32 aFont, const f32 aRect[4], const char16_t* aText, const f32 aClipRect[4],
	u32 aColor, f32 anAlphaScale, bool aMarkupFlag, bool aLateFlag)
{
	if (myFonts.empty() || !aText || !aText[0])
		return;
	// Font -1 picks one at random for each call. The test for an empty font list above keeps the
	// modulo from dividing by zero.
	if (aFont == -1)
		aFont = std::rand() % s32(myFonts.size());
	const QG_Font* font = GetFont(aFont);
	if (!font)
		return;
	u32 color = aColor;
	// Colour 0 means the font's own colour, and alpha 0 means opaque, so a caller cannot ask for
	// pure black here, nor hide text through aColor. A scale of 0 does hide it, since it is
	// applied last; a negative scale leaves the alpha alone. Opaque text with a scale of 0.5 gets
	// alpha 127.
	if ((color & 0x00FFFFFFu) == 0)
		color = (color & 0xFF000000u) | (font->GetColor() & 0x00FFFFFFu);
	if ((color & 0xFF000000u) == 0)
		color |= 0xFF000000u;
	if (anAlphaScale >= 0.0f)
	{
		// A scale above 1 (an animated fade overshooting) saturates at opaque.
		const f32 alpha = std::min(f32(color >> 24) * anAlphaScale, 255.0f);
		color = (color & 0x00FFFFFFu) | u32(s32(alpha)) << 24;
	}
	const u32 length = u32(std::char_traits<char16_t>::length(aText));
	if (myTextUsed + length + 1 > myText.size())
	{
		// The growth exceeds the string and its terminator: with a buffer of 2048 and a length of
		// 3000 the new size is 2048 + 2048 + 2048 = 6144.
		const size_t capacity = myText.size() + 2048 + ((length + 1) / 2048) * 2048;
		QC_LOG("Allocating new text cache with size %d. Length of string is %d.", s32(capacity), s32(length));
		myText.resize(capacity);
	}
	std::memcpy(myText.data() + myTextUsed, aText, (length + 1) * sizeof(char16_t));
	QG_DrawCommand command;
	command.myKind = QG_DrawCommand::KIND_TEXT;
	command.myColor = color;
	std::memcpy(command.myRect, aRect, sizeof(command.myRect));
	if (aClipRect)
		std::memcpy(command.myClipRect, aClipRect, sizeof(command.myClipRect));
	command.myFont = aFont;
	// An offset, not a pointer, since a later string may enlarge the buffer and move it.
	command.myTextStart = myTextUsed;
	command.myTextLength = length;
	command.myMarkupFlag = aMarkupFlag;
	myTextUsed += length + 1;
	(aLateFlag ? myLateCommands : myCommands).push_back(command);
}

void QG_GuiDrawer::PrintTextA(s32 aFont, const f32 aRect[4], const char* aText, u32 aColor, bool aLateFlag)
{
	if (!aText)
		return;
	std::u16string wide;
	// The byte passes through u8 so that values above 127 become characters 128 to 255 and are not
	// sign-extended. Text is cut after 4095 characters.
	for (size_t i = 0; aText[i] && i < 4095; ++i)
		wide.push_back(char16_t(u8(aText[i])));
	const f32 clip[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	PrintText(aFont, aRect, wide.c_str(), clip, aColor, -1.0f, true, aLateFlag);
}

// --- Drawing ---

void QG_GuiDrawer::Flush()
{
	QR_Render::EnterDeviceLock();
	// The candidate box is queued after the frame's normal commands and so covers them; late
	// commands still come on top of it.
	if (myImeVisibleFlag)
		PrivDrawImeCandidates();
	Render();
	QR_Render::LeaveDeviceLock();
	// The text may be reused from here on, because Render leaves both queues empty on each of its
	// paths.
	myTextUsed = 0;
}

void QG_GuiDrawer::SetCursorPosition(f32 anX, f32 aY)
{
	// The renderer's own size is used, since myWidth and myHeight lag behind a resolution change
	// until ChangeResolution runs.
	if (QR_Render* render = QR_Render::ourRenderer)
		render->SetCursorPosition(s32(anX * f32(render->mySettings.myWidth)), s32(aY * f32(render->mySettings.myHeight)));
}

void QG_GuiDrawer::ShowImeCandidates(const f32 aRect[4], s32 aFont)
{
	// The rectangle is kept for the next Flush, where the candidates are read and drawn. Drawing
	// does not clear the flag, so the list stays up in later frames.
	std::memcpy(myImeRect, aRect, sizeof(myImeRect));
	myImeFont = aFont;
	myImeVisibleFlag = true;
}

void QG_GuiDrawer::PrivDrawImeCandidates()
{
	const QI_Input* input = QI_Input::GetInstance();
	if (!input || input->GetCandidateCount() <= 0)
		return;
	const s32 pageSize = input->GetCandidatePageSize();
	const f32 width = myImeRect[2] - myImeRect[0];
	const f32 lineHeight = GetFontLineHeight(myImeFont);
	// One line per candidate of a full page plus a margin of 0.03 above and below: nine lines of
	// 0.02 give 0.24. A page that is not full keeps this height.
	const f32 boxHeight = f32(pageSize) * lineHeight + 0.06f;
	f32 left = myImeRect[0] < 0.0f ? 0.0f : myImeRect[0];
	// The right edge is tested last and so wins over the left one: a box wider than the screen
	// starts left of it.
	if (left + width > 1.0f)
		left = 1.0f - width;
	// Below the composition, else above it when the box would leave the screen.
	f32 top = myImeRect[3] < 0.0f ? 0.0f : myImeRect[3];
	if (top + boxHeight > 1.0f)
		top = myImeRect[1] - boxHeight;
	const f32 box[4] = {left, top, left + width, top + boxHeight};
	DrawPrefab(box, myImePrefab, 0xFFFFFFFFu);
	const f32 clip[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	const char16_t* candidate = input->GetCandidates();
	const s32 first = input->GetCandidatePageStart();
	const s32 count = input->GetCandidateCount();
	// The candidates lie one after another in a single buffer, each ended by a zero. Those before
	// the page still have to be measured to find the next, and this end stops the walk should the
	// count exceed what the buffer holds.
	const char16_t* end = candidate + QI_Input::CANDIDATE_BUFFER_SIZE;
	for (s32 i = 0; i < count && candidate < end; ++i)
	{
		const size_t length = std::char_traits<char16_t>::length(candidate);
		if (i >= first && i < first + pageSize)
		{
			// Numbering restarts at 1 on each page: with a page starting at 9, candidate 10 is
			// shown as 2 in the second row.
			const s32 k = i - first + 1;
			std::u16string line;
			for (const char digit : std::to_string(k))
				line.push_back(char16_t(digit));
			line += u"   ";
			line.append(candidate, length);
			const f32 rect[4] = {left + 0.03f, top + 0.03f + f32(k - 1) * lineHeight, left + width + 0.03f,
				top + boxHeight};
			// The selected candidate is yellow, the others white. Markup is off, so a "<" in a
			// candidate is printed as it is.
			PrintText(myImeFont, rect, line.c_str(), clip, i == input->GetCandidateSelection() ? 0xFFFFFF00u : 0xFFFFFFFFu,
				-1.0f, false, false);
		}
		candidate += length + 1;
	}
}

void QG_GuiDrawer::Render()
{
	// Appending the late commands puts them over everything else, whatever the order of the calls
	// that queued them.
	myCommands.insert(myCommands.end(), myLateCommands.begin(), myLateCommands.end());
	myLateCommands.clear();
	QR_Render* render = QR_Render::ourRenderer;
	if (myCommands.empty() || !render)
	{
		myCommands.clear();
		myModelEntries.clear();
		return;
	}
	// Adding 0.5 rounds the stored floats back to whole pixels. On a mismatch ChangeResolution
	// takes over the new size and empties the queue, so normal drawing resumes with the next
	// frame.
	if (s32(myWidth + 0.5f) != render->mySettings.myWidth || s32(myHeight + 0.5f) != render->mySettings.myHeight)
	{
		ChangeResolution(false);
		return;
	}
	// The model view is begun at the first command that draws through it.
	bool viewFlag = false;
	auto beginView = [&]()
	{
		if (!viewFlag)
			PrivBeginView();
		viewFlag = true;
	};
	// A run is a stretch of neighbours of one kind, which share their render setup. Commands are
	// not sorted, since later ones cover earlier ones: prefab, prefab, text, prefab makes three
	// runs.
	size_t run = 0;
	bool stopFlag = false;
	while (run < myCommands.size() && !stopFlag)
	{
		const u32 kind = myCommands[run].myKind;
		size_t end = run;
		while (end < myCommands.size() && myCommands[end].myKind == kind)
			++end;
		switch (kind)
		{
		case QG_DrawCommand::KIND_PREFAB:
			// When the vertex buffer cannot be had, the rest of the frame is given up and the
			// queue is still cleared below.
			stopFlag = !PrivDrawPrefabs(run, end);
			break;
		case QG_DrawCommand::KIND_TEXT:
			(void)render->SetScreenSpaceMode(true);
			for (size_t i = run; i < end; ++i)
				PrivDrawText(myCommands[i], false);
			break;
		case QG_DrawCommand::KIND_TEXTURE:
			(void)render->SetScreenSpaceMode(true);
			for (size_t i = run; i < end; ++i)
				PrivDrawTexture(myCommands[i]);
			break;
		case QG_DrawCommand::KIND_MODEL:
		{
			beginView();
			(void)render->SetRenderStates(QR_RenderStates(), -21);
			for (size_t i = run; i < end; ++i)
			{
				const f32* rect = myCommands[i].myRect;
				if (rect[2] > rect[0] && rect[3] > rect[1])
					PrivDrawModel(myCommands[i]);
			}
			if (myModelView)
			{
				// The camera goes back to an identity matrix and the whole screen, so that later
				// runs do not inherit a model's placement.
				myModelView->myCamera.myWorldMatrix.SetIdentity();
				myModelView->myCamera.SetViewport(0, 0, render->mySettings.myWidth, render->mySettings.myHeight, 0.0f);
				myModelView->Activate();
			}
			break;
		}
		case QG_DrawCommand::KIND_VIDEO:
			(void)render->SetScreenSpaceMode(true);
			for (size_t i = run; i < end; ++i)
			{
				const f32* rect = myCommands[i].myRect;
				if (rect[2] > rect[0] && rect[3] > rect[1])
					PrivDrawVideo(myCommands[i]);
			}
			break;
		case QG_DrawCommand::KIND_CUSTOM:
			for (size_t i = run; i < end; ++i)
			{
				const QG_DrawCommand& command = myCommands[i];
				if (!command.myWidget || command.myRect[2] <= command.myRect[0] || command.myRect[3] <= command.myRect[1])
					continue;
				// Without the no-view flag the model view first draws what it
				// holds, and is begun again after the widget's drawing.
				const bool viewBreakFlag = viewFlag && !command.myCustomFlag;
				if (viewBreakFlag)
					PrivEndView();
				// The reference into the queue is not used after this call, so the widget may
				// queue commands while it draws. They land at the end and, as the outer loop reads
				// the size anew, are drawn in this same pass.
				command.myWidget->DrawCustom(command.myCustomFlag);
				if (viewBreakFlag)
					PrivBeginView();
			}
			break;
		case QG_DrawCommand::KIND_WORLD_OVERLAY:
			beginView();
			(void)render->SetScreenSpaceMode(true);
			for (size_t i = run; i < end; ++i)
				if (myCustomDrawer)
				{
					s32 value = 6;
					myCustomDrawer->Draw(&value);
				}
			if (myModelView)
			{
				myModelView->myCamera.myWorldMatrix.SetIdentity();
				myModelView->myCamera.SetViewport(0, 0, render->mySettings.myWidth, render->mySettings.myHeight, 0.0f);
				myModelView->Activate();
			}
			break;
		case QG_DrawCommand::KIND_LINE:
			(void)render->SetScreenSpaceMode(true);
			// Lines share one surface, so it is set once for the whole run.
			render->SetObjectConstants(myLineSurface, 0xFFFFFFFF, -1.0f, -1);
			for (size_t i = run; i < end; ++i)
				PrivDrawLine(myCommands[i]);
			break;
		case QG_DrawCommand::KIND_ARC:
		case QG_DrawCommand::KIND_RECT:
			(void)render->SetScreenSpaceMode(false);
			for (size_t i = run; i < end; ++i)
				if (kind == QG_DrawCommand::KIND_ARC)
					PrivDrawArc(myCommands[i]);
				else
					PrivDrawRect(myCommands[i]);
			break;
		default:
			break;
		}
		run = end;
	}
	myCommands.clear();
	myModelEntries.clear();
	// The view is ended once, after all runs, and not at all if no command needed it.
	if (viewFlag)
		PrivEndView();
}

void QG_GuiDrawer::ChangeResolution(bool aKeepGlyphsFlag)
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render)
		return;
	const f32 width = f32(render->mySettings.myWidth);
	const f32 height = f32(render->mySettings.myHeight);
	for (QG_Prefab& prefab : myPrefabs)
	{
		// The old size is still needed here, so this loop has to run before myWidth and myHeight
		// are overwritten.
		prefab.myPixelWidth *= myWidth / width;
		prefab.myPixelHeight *= myHeight / height;
	}
	if (aKeepGlyphsFlag)
		QG_FontCache::ChangeResolution();
	else
		QG_FontCache::FlushCache();
	myWidth = width;
	myHeight = height;
	// This is 1 while the screen keeps the shape it had at creation and falls below 1 on a wider
	// one: from 4:3 to 16:9 it is 1.3333 / 1.7778 = 0.75.
	myAspectCorrection = (myInitialWidth / myInitialHeight) / (width / height);
	if (myModelView)
		myModelView->myCamera.SetViewport(0, 0, s32(width), s32(height), 0.0f);
	// With the flag set, the queued commands stay and nothing is drawn, so the current frame goes
	// on at the new size.
	if (aKeepGlyphsFlag)
		return;
	// This frame is dropped: the screen goes black once.
	myCommands.clear();
	myLateCommands.clear();
	myModelEntries.clear();
	PrivBeginView();
	QG_DrawCommand black;
	black.myKind = QG_DrawCommand::KIND_RECT;
	black.myColor = 0xFF000000u;
	black.myRect[2] = 1.0f;
	black.myRect[3] = 1.0f;
	black.myBorderWidth = 1.0f;
	black.myBorderColor = 0xFF000000u;
	(void)render->SetScreenSpaceMode(false);
	PrivDrawRect(black);
	PrivEndView();
}

bool QG_GuiDrawer::PrivDrawPrefabs(size_t aFirst, size_t anEnd)
{
	QR_Render* render = QR_Render::ourRenderer;
	const f32 width = myWidth;
	const f32 height = myHeight;
	size_t next = aFirst;
	while (next < anEnd)
	{
		// One batch: the commands that fit in MAX_BATCH_VERTICES.
		s32 vertexCount = 0;
		s32 indexCount = 0;
		size_t batchEnd = next;
		for (; batchEnd < anEnd; ++batchEnd)
		{
			const QG_Prefab* prefab = GetPrefab(myCommands[batchEnd].myPrefab);
			// A command without a prefab takes no vertices. The filling loop below skips the same
			// commands, so that the counts reserved here match what is written.
			if (!prefab)
				continue;
			// A plain prefab is one quad. The others are a grid of 4 by 4 vertices holding nine
			// quads, and 9 * 6 gives the 54 indices.
			const s32 vertices = prefab->myPlainFlag ? 4 : 16;
			if (vertexCount + vertices > MAX_BATCH_VERTICES)
				break;
			vertexCount += vertices;
			indexCount += prefab->myPlainFlag ? 6 : 54;
		}
		// None of the commands looked at has a prefab, so there is nothing to reserve or draw and
		// the loop moves past them.
		if (vertexCount == 0)
		{
			next = batchEnd;
			continue;
		}
		// Pass 0 textured; pass 1, with the wireframe on, the same quads as
		// white lines on whole pixels.
		const s32 passes = myWireframeFlag ? 2 : 1;
		for (s32 pass = 0; pass < passes; ++pass)
		{
			myWireframePassFlag = pass == 1;
			void* vertexPointer = nullptr;
			u16* indices = nullptr;
			s32 baseVertex = 0;
			if (myWireframePassFlag)
			{
				(void)render->SetWireframe(true);
				(void)render->SetScreenSpaceMode(false);
				render->SetObjectConstants(nullptr, WIREFRAME_COLOR, -1.0f, -1);
			}
			else
			{
				(void)render->SetScreenSpaceMode(true);
				render->SetObjectConstants(mySkinSurface, 0xFFFFFFFF, -1.0f, -1);
			}
			const s32 stride = myWireframePassFlag ? 20 : VERTEX_SIZE;
			// Room is reserved for exactly the counted vertices and indices. On failure the
			// wireframe state is undone first, so that it does not leak into later drawing.
			if (!render->DrawWithBaseIndex(stride, &vertexPointer, vertexCount, &indices, indexCount, &baseVertex))
			{
				if (myWireframePassFlag)
					(void)render->SetWireframe(false);
				myWireframePassFlag = false;
				return false;
			}
			u8* out = static_cast<u8*>(vertexPointer);
			s32 vertex = 0;
			auto emit = [&](f32 aX, f32 aY, u32 aColor, f32 aU, f32 aV)
			{
				const locVertex full = {aX, aY, 0.5f, 1.0f, myWireframePassFlag ? WIREFRAME_COLOR : aColor, aU, aV};
				// The stride decides how much of the vertex is written: all of it when textured,
				// and without the texture coordinates in the wireframe pass.
				std::memcpy(out + size_t(vertex) * size_t(stride), &full, size_t(stride));
				++vertex;
			};
			const bool wireFlag = myWireframePassFlag;
			for (size_t i = next; i < batchEnd; ++i)
			{
				const QG_DrawCommand& command = myCommands[i];
				const QG_Prefab* prefab = GetPrefab(command.myPrefab);
				if (!prefab)
					continue;
				const f32 x0 = command.myRect[0] * width;
				const f32 x1 = command.myRect[2] * width;
				const f32 y0 = command.myRect[1] * height;
				const f32 y1 = command.myRect[3] * height;
				// Indices count from the start of the dynamic vertex buffer, so the position where
				// this batch begins is added to the vertices already written.
				const u16 first = u16(baseVertex + vertex);
				if (prefab->myPlainFlag)
				{
					const f32 xs[2] = {locSnap(x0, wireFlag), locSnap(x1, wireFlag)};
					const f32 ys[2] = {locSnap(y0, wireFlag), locSnap(y1, wireFlag)};
					const f32 us[2] = {prefab->myU, prefab->myU + prefab->myDu};
					const f32 vs[2] = {prefab->myV, prefab->myV + prefab->myDv};
					emit(xs[0], ys[0], command.myColor, us[0], vs[0]);
					emit(xs[1], ys[0], command.myColor, us[1], vs[0]);
					emit(xs[1], ys[1], command.myColor, us[1], vs[1]);
					emit(xs[0], ys[1], command.myColor, us[0], vs[1]);
					const u16 pattern[6] = {0, 1, 2, 0, 2, 3};
					for (const u16 index : pattern)
						*indices++ = u16(first + index);
					continue;
				}
				// The borders keep their size in skin pixels and the middle stretches: a prefab
				// with borders of 8 drawn from 100 to 300 has its inner edges at 108 and 292.
				f32 innerX0 = x0 + prefab->myInnerLeft * mySkinTextureWidth;
				f32 innerX1 = x1 - prefab->myInnerRight * mySkinTextureWidth;
				// When the borders do not fit they meet in the centre: from 100 to 110 the edges
				// would be 108 and 102, so both become 105. The middle column then has no width
				// and the borders are squeezed. Rows work the same way below.
				if (innerX0 > innerX1)
					innerX0 = innerX1 = (x0 + x1) * 0.5f;
				f32 innerY0 = y0 + prefab->myInnerTop * mySkinTextureHeight;
				f32 innerY1 = y1 - prefab->myInnerBottom * mySkinTextureHeight;
				if (innerY0 > innerY1)
					innerY0 = innerY1 = (y0 + y1) * 0.5f;
				const f32 xs[4] = {locSnap(x0, wireFlag), locSnap(innerX0, wireFlag), locSnap(innerX1, wireFlag),
					locSnap(x1, wireFlag)};
				const f32 ys[4] = {locSnap(y0, wireFlag), locSnap(innerY0, wireFlag), locSnap(innerY1, wireFlag),
					locSnap(y1, wireFlag)};
				// The texture edges do not change with the rectangle, so squeezed borders still
				// show their whole picture.
				const f32 us[4] = {prefab->myU, prefab->myU + prefab->myInnerLeft,
					prefab->myU + prefab->myDu - prefab->myInnerRight, prefab->myU + prefab->myDu};
				const f32 vs[4] = {prefab->myV, prefab->myV + prefab->myInnerTop,
					prefab->myV + prefab->myDv - prefab->myInnerBottom, prefab->myV + prefab->myDv};
				for (s32 row = 0; row < 4; ++row)
					for (s32 column = 0; column < 4; ++column)
						emit(xs[column], ys[row], command.myColor, us[column], vs[row]);
				for (s32 row = 0; row < 3; ++row)
					for (s32 column = 0; column < 3; ++column)
					{
						// Vertices lie row by row, four to a row, so corner + 4 is the vertex
						// below. Row 1, column 2 starts at 6 and gives the triangles 6, 7, 11 and
						// 6, 11, 10.
						const u16 corner = u16(first + row * 4 + column);
						const u16 quad[6] = {corner, u16(corner + 1), u16(corner + 5), corner, u16(corner + 5),
							u16(corner + 4)};
						for (const u16 index : quad)
							*indices++ = index;
					}
			}
			render->DrawIndexedBufferRange(QR_IndexedDraw{render->myDynamicVertexBuffer, render->myDynamicIndexBuffer,
				0, vertexCount, indexCount / 3});
			if (myWireframePassFlag)
				(void)render->SetWireframe(false);
		}
		myWireframePassFlag = false;
		next = batchEnd;
	}
	return true;
}

void QG_GuiDrawer::PrivDrawText(const QG_DrawCommand& aCommand, bool aShadowFlag)
{
	QR_Render* render = QR_Render::ourRenderer;
	QG_Font* font = GetFont(aCommand.myFont);
	if (!font)
		return;
	const char16_t* text = myText.data() + aCommand.myTextStart;
	// Longer text is cut. At four vertices a character the limit needs at most 16380, which fits
	// 16-bit indices.
	const s32 length = s32(aCommand.myTextLength > 4095 ? 4095 : aCommand.myTextLength);
	QG_FontCache* cache = font->GetCache();
	const f32 width = myWidth;
	const f32 height = myHeight;
	// The glyphs are brought into the cache before any are looked up. The shadow call draws the
	// same text, so it does not repeat this, nor does it start a shadow of its own.
	if (!aShadowFlag)
	{
		(void)cache->UpdateCache(text, length);
		if (font->HasShadow())
		{
			// The shadow is the same text one pixel to the right and down, drawn first so that the
			// text covers it.
			QG_DrawCommand shadow = aCommand;
			shadow.myRect[0] += 1.0f / width;
			shadow.myRect[1] += 1.0f / height;
			// The alpha is kept and the colour becomes 0x010101, so the shadow fades with its
			// text: 0x80FFCC00 gives 0x80010101.
			shadow.myColor = (aCommand.myColor & 0xFF010101u) | 0x010101u;
			PrivDrawText(shadow, true);
		}
	}
	QG_GlyphSet* set = cache->GetGlyphSet();
	if (!set->mySurface || length == 0)
		return;
	render->SetObjectConstants(set->mySurface, 0xFF000000u, -1.0f, -1);
	void* vertexPointer = nullptr;
	u16* indices = nullptr;
	s32 baseVertex = 0;
	// Room is taken for one quad per character, the most there can be. Blanks, line breaks and
	// markup use none, and the draw call at the end passes just the quads written.
	if (!render->DrawWithBaseIndex(VERTEX_SIZE, &vertexPointer, length * 4, &indices, length * 6, &baseVertex))
		return;
	locVertex* vertices = static_cast<locVertex*>(vertexPointer);
	const f32 aspect = QR_Render::GetAspectRatio();
	// Widths are corrected for pixels that are not square: 1280 by 1024 with an aspect of 4:3
	// gives 1.25 / 1.3333 = 0.9375. Heights stay as they are. Without a usable aspect the scale is
	// 1.
	const f32 scale = aspect > 0.0f ? (width / height) / aspect : 1.0f;
	const f32 lineHeight = f32(set->myLineHeight);
	const f32 textureWidth = f32(set->myTextureWidth);
	const f32 textureHeight = f32(set->myTextureHeight);
	// The start is rounded to a whole pixel, and each line break returns to it.
	const f32 startX = f32(s32(width * aCommand.myRect[0] + 0.5f));
	f32 penX = startX;
	f32 penY = f32(s32(height * aCommand.myRect[1] + 0.5f));
	u32 color = aCommand.myColor;
	bool italicFlag = false;
	struct Open
	{
		s32 myKind;
		u32 myColor;
		bool myItalicFlag;
	};
	// Each opening tag saves the colour and slant in force before it, and a closing tag restores
	// the latest saved state, whatever kind it closes. A closing tag with nothing open changes
	// nothing.
	std::vector<Open> stack;
	stack.reserve(4);
	// Read once, so that all glyphs of this text carry the same frame number.
	const u32 frame = QI_Time::ourFrameCounter.load();
	s32 quads = 0;
	for (s32 i = 0; i < length; ++i)
	{
		char16_t character = text[i];
		// Skipped, so that "\r\n" breaks the line once.
		if (character == u'\r')
			continue;
		if (character == u'\t')
			character = u' ';
		QG_MarkupTag tag;
		if (character == u'<' && aCommand.myMarkupFlag && QG_ReadMarkupTag(text, i, length, tag))
		{
			// The loop's own step adds the last character of the tag, hence the minus one.
			i += tag.myLength - 1;
			if (tag.myKind == QG_MarkupTag::CLOSE)
			{
				if (!stack.empty())
				{
					const Open& open = stack.back();
					// Colour tags are neither applied nor restored in the shadow, which would
					// otherwise take on the text's colour. Italics do apply there, so the shadow
					// leans with its text.
					if (!(aShadowFlag && open.myKind == QG_MarkupTag::COLOR))
						color = open.myColor;
					italicFlag = open.myItalicFlag;
					stack.pop_back();
				}
				continue;
			}
			stack.push_back({tag.myKind, color, italicFlag});
			if (tag.myKind == QG_MarkupTag::ITALIC)
				italicFlag = true;
			else if (tag.myKind == QG_MarkupTag::COLOR && !aShadowFlag)
				color = tag.myColor;
			else if (tag.myKind == QG_MarkupTag::BRIGHTNESS)
				color = QG_ScaleBrightness(color, tag.myBrightness);
			continue;
		}
		QG_Glyph* glyph = cache->GetGlyph(character);
		if (!glyph)
			continue;
		glyph->myLastUsedFrame = frame;
		if (character == u'\n')
		{
			penX = startX;
			penY += lineHeight;
			continue;
		}
		// A character without a bitmap takes no room at all, whereas an empty one, such as a
		// blank, still moves the pen in the next test.
		if (!glyph->myBitmapFlag)
			continue;
		if (glyph->myWidth == 0 || glyph->myHeight == 0)
		{
			penX += f32(glyph->myAdvance) * scale;
			continue;
		}
		// The position is cut to a whole pixel and shifted by half a pixel, as for prefabs. The
		// pen keeps its fraction, so rounding does not add up along the line.
		const f32 left = f32(s32(penX + f32(glyph->myLeftOffset) * scale)) - 0.5f;
		const f32 top = f32(s32(penY + f32(glyph->myTopOffset))) - 0.5f;
		const f32 right = left + f32(s32(f32(glyph->myWidth) * scale));
		const f32 bottom = top + f32(glyph->myHeight);
		// Italics are made by pushing the top edge to the right by a fifth of the line height, 4
		// pixels for a line of 20, while the bottom edge stays.
		const f32 slant = italicFlag ? 0.2f * lineHeight : 0.0f;
		const f32 u0 = f32(glyph->myTextureX) / textureWidth;
		const f32 v0 = f32(glyph->myTextureY) / textureHeight;
		const f32 u1 = f32(glyph->myTextureX + glyph->myWidth) / textureWidth;
		const f32 v1 = f32(glyph->myTextureY + glyph->myHeight) / textureHeight;
		locVertex* quad = vertices + quads * 4;
		quad[0] = {left + slant, top, 0.5f, 1.0f, color, u0, v0};
		quad[1] = {right + slant, top, 0.5f, 1.0f, color, u1, v0};
		quad[2] = {right, bottom, 0.5f, 1.0f, color, u1, v1};
		quad[3] = {left, bottom, 0.5f, 1.0f, color, u0, v1};
		// Counted by quads written, not by characters, so skipped characters leave no gap in the
		// buffer.
		const u16 first = u16(baseVertex + quads * 4);
		const u16 pattern[6] = {0, 1, 2, 0, 2, 3};
		for (s32 k = 0; k < 6; ++k)
			indices[quads * 6 + k] = u16(first + pattern[k]);
		++quads;
		penX += f32(glyph->myAdvance) * scale;
	}
	if (quads > 0)
		render->DrawIndexedBufferRange(
			QR_IndexedDraw{render->myDynamicVertexBuffer, render->myDynamicIndexBuffer, 0, quads * 4, quads * 2});
}

void QG_GuiDrawer::PrivDrawTexture(const QG_DrawCommand& aCommand)
{
	QR_Render* render = QR_Render::ourRenderer;
	// The index is not tested again: DrawTexture checked it when queueing, and the entry has to be
	// there until the command is drawn.
	const Texture& texture = myTextures[size_t(aCommand.myTexture)];
	render->SetObjectConstants(texture.mySurface, aCommand.myColor, -1.0f, -1);
	f32 x = aCommand.myRect[0] * myWidth;
	f32 y = aCommand.myRect[1] * myHeight;
	f32 w = aCommand.myRect[2] * myWidth;
	f32 h = aCommand.myRect[3] * myHeight;
	// A negative width asks for the texture's own size in pixels, whatever height was given. This
	// works for unrotated textures; a rotated one is not drawn.
	if (aCommand.myRect[2] < 0.0f)
	{
		if (aCommand.myRotation != 0.0f)
			return;
		w = texture.myWidth;
		h = texture.myHeight;
	}
	// The quad turns about its centre by an angle in radians. As y grows downwards, a positive
	// angle turns clockwise: after a quarter turn a point 10 to the right of the centre lies 10
	// below it.
	const f32 cx = x + w * 0.5f;
	const f32 cy = y + h * 0.5f;
	const f32 c = std::cos(aCommand.myRotation);
	const f32 s = std::sin(aCommand.myRotation);
	// Each row is a corner's position in pixels and its texture coordinates. Turning moves the
	// position alone, so the picture turns along with the quad.
	const f32 corners[4][4] = {{x, y, 0.0f, 0.0f}, {x + w, y, 1.0f, 0.0f}, {x + w, y + h, 1.0f, 1.0f},
		{x, y + h, 0.0f, 1.0f}};
	void* vertexPointer = nullptr;
	u16* indices = nullptr;
	s32 baseVertex = 0;
	if (!render->DrawWithBaseIndex(VERTEX_SIZE, &vertexPointer, 4, &indices, 6, &baseVertex))
		return;
	locVertex* vertices = static_cast<locVertex*>(vertexPointer);
	for (s32 i = 0; i < 4; ++i)
	{
		const f32 dx = corners[i][0] - cx;
		const f32 dy = corners[i][1] - cy;
		vertices[i] = {cx + dx * c - dy * s - 0.5f, cy + dx * s + dy * c - 0.5f, 0.5f, 1.0f, aCommand.myColor,
			corners[i][2], corners[i][3]};
	}
	const u16 pattern[6] = {0, 1, 2, 0, 2, 3};
	for (s32 k = 0; k < 6; ++k)
		indices[k] = u16(baseVertex + pattern[k]);
	render->DrawIndexedBufferRange(QR_IndexedDraw{render->myDynamicVertexBuffer, render->myDynamicIndexBuffer, 0, 4, 2});
}
