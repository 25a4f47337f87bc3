// QG_GuiDrawer: the one drawer of the GUI layer. Widgets, screens and
// overlays queue draw commands during the frame; Flush draws them under
// the renderer's device lock, in queue order (texts queued as late after
// everything else), as batched screen-space geometry.
//
// The drawer owns the skin: one texture atlas cut into named prefabs (plain
// quads or nine-part frames whose corners keep their pixel size) and the
// named fonts (QG_Font), and the GUI textures loaded by name. Positions are
// fractions of the render target; colours 32-bit ARGB.
//
// There is one drawer for the process (GetInstance, null when none); Create
// makes it from a compiled skin file. The look-ups and the queueing
// operations are virtual so that tests can stand in a drawer of their own
// (SetInstance). Main thread only.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

#include <vector>

class Ice;
class QC_Image;
class QG_CustomDraw;
class QG_Font;
class QR_SurfaceInstance;

struct QG_Prefab
{
	u32 myNameHash = 0;
	bool myPlainFlag = false; // all inner borders 0: one stretched quad
	f32 myU = 0.0f, myV = 0.0f, myDu = 0.0f, myDv = 0.0f; // texture coordinates
	f32 myInnerLeft = 0.0f, myInnerRight = 0.0f, myInnerTop = 0.0f, myInnerBottom = 0.0f;
	f32 myPixelWidth = 0.0f, myPixelHeight = 0.0f;
};

struct QG_DrawCommand
{
	enum : u32
	{
		KIND_PREFAB = 0,
		KIND_TEXT = 1,
		KIND_TEXTURE = 2,
		KIND_CUSTOM = 5,
	};

	u32 myKind = KIND_PREFAB;
	u32 myColor = 0;
	s32 myPrefab = -1;
	f32 myRect[4] = {}; // texture: x, y, width, height
	f32 myClipRect[4] = {};
	// Text.
	s32 myFont = 0;
	u32 myTextStart = 0;
	u32 myTextLength = 0;
	bool myMarkupFlag = false;
	// Texture.
	s32 myTexture = -1;
	f32 myRotation = 0.0f;
	// Custom.
	QG_CustomDraw* myWidget = nullptr;
	bool myCustomFlag = false;
};

class QG_GuiDrawer
{
public:
	// Vertices of one prefab batch at most, and bytes of a drawn vertex
	// (x, y, z, 1/w, colour, u, v).
	static constexpr s32 MAX_BATCH_VERTICES = 2048;
	static constexpr s32 VERTEX_SIZE = 28;
	// Longest texture name.
	static constexpr s32 MAX_NAME_LENGTH = 1023;

	static QG_GuiDrawer* GetInstance() { return ourInstance; }
	// The existing drawer, else one made from the skin file's first skin
	// ("mySkinFile.mySkins"), which becomes the instance; null on failure
	// (logged).
	static QG_GuiDrawer* Create(const char* aSkinFile);
	// Installs aDrawer as the process's drawer (null removes it; not owned).
	static void SetInstance(QG_GuiDrawer* aDrawer) { ourInstance = aDrawer; }
	// Deletes the instance.
	static void Destroy();

	QG_GuiDrawer();
	virtual ~QG_GuiDrawer();
	QG_GuiDrawer(const QG_GuiDrawer&) = delete;
	QG_GuiDrawer& operator=(const QG_GuiDrawer&) = delete;

	// Reads a "PLP_Skin" object: texture, prefabs, faces, ranges, fonts.
	bool Skin_Init(const Ice* aSkin);
	bool SetSkinTexture(const char* aFileName);
	bool InitPrefabs(const Ice* aPrefabs);
	bool InitFonts(const Ice* aSkin);
	bool AddFont(u32 aNameHash, s32 aSize, s32 aRed, s32 aGreen, s32 aBlue, bool aShadowFlag);

	// The skin's prefab of that name: 0 for an empty name, and 0 after the
	// line "MISSING PREFAB: %s" for an unknown one.
	virtual s32 GetPrefabIndex(const char* aName);
	// The font of that name: 0 for an empty name, and 0 after the line
	// "Could not find font \"%s\", using #0" for an unknown one.
	virtual s32 GetFontIndex(const char* aName);
	// The GUI texture of a file (names differing only in case, slash
	// direction and extension are one texture); -1 when it cannot be loaded
	// or the name is empty or longer than MAX_NAME_LENGTH.
	virtual s32 LoadTexture(const char* aFileName);
	// A GUI texture from an image in memory: not made yet, always -1.
	virtual s32 SetTextureFromImage(const char* aName, const QC_Image* anImage);
	// Queue a prefab over the rectangle (left top right bottom); an inverted
	// side widens to 1.25 times its inversion, an empty one is not queued.
	virtual void DrawPrefab(const f32 aRect[4], s32 aPrefab, u32 aColor);
	// Queue a texture over the rectangle with a rotation in radians.
	virtual void DrawTexture(const f32 aRect[4], s32 aTexture, u32 aColor, f32 aRotation);
	// Queue a custom draw: at the flush the widget's DrawCustom runs with
	// aCustomFlag.
	virtual void DrawCustom(const f32 aRect[4], QG_CustomDraw* aWidget, bool aCustomFlag);

	// Queues a text at the rectangle's top left; the clip rectangle is kept
	// with the command, drawing does not cut the text. Font -1: a font at
	// random.
	// Colour RGB 0: the font's; alpha 0: opaque; alpha scale >= 0 scales
	// the alpha.
	void PrintText(s32 aFont, const f32 aRect[4], const char16_t* aText, const f32 aClipRect[4], u32 aColor,
		f32 anAlphaScale, bool aMarkupFlag, bool aLateFlag);
	void PrintTextA(s32 aFont, const f32 aRect[4], const char* aText, u32 aColor, bool aLateFlag);

	// Draws and empties the queues (under the device lock).
	void Flush();
	void Render();

	QG_Font* GetFont(s32 anIndex) const;
	f32 GetFontLineHeight(s32 anIndex) const;
	f32 GetTextWidth(s32 aFont, const char16_t* aText, s32 aLength) const;
	const QG_Prefab* GetPrefab(s32 anIndex) const;
	// Skin-texture pixel size of one of a prefab's nine parts: 0 top left,
	// 1 top right, 2 bottom left, 3 bottom right, 4 left edge, 5 right edge,
	// 6 top edge, 7 bottom edge, 8 centre; 1 x 1 for an unknown prefab.
	void GetPrefabPartSize(s32 aPrefab, s32 aPart, f32& aWidthOut, f32& aHeightOut) const;
	f32 GetSkinTextureWidth() const { return mySkinTextureWidth; }
	f32 GetSkinTextureHeight() const { return mySkinTextureHeight; }
	s32 GetScreenHeight() const { return s32(myHeight + 0.5f); }
	s32 GetScreenWidth() const { return s32(myWidth + 0.5f); }
	// The commands queued since the last flush (the late ones apart) and the
	// text of a text command: the frame as the widgets queued it.
	const std::vector<QG_DrawCommand>& GetQueuedCommands(bool aLateFlag) const
	{
		return aLateFlag ? myLateCommands : myCommands;
	}
	QC_Str<char16_t> GetCommandText(const QG_DrawCommand& aCommand) const
	{
		QC_Str<char16_t> text;
		if (aCommand.myKind == QG_DrawCommand::KIND_TEXT && aCommand.myTextLength > 0)
			text.AppendCount(s32(aCommand.myTextLength), myText.data() + aCommand.myTextStart);
		return text;
	}

private:
	struct FontEntry
	{
		u32 myNameHash;
		QG_Font* myFont; // one reference
	};
	struct Texture
	{
		QC_Str<char> myName;
		QR_SurfaceInstance* mySurface; // owned
		f32 myWidth, myHeight;
	};

	void PrivDrawPrefabs(size_t aFirst, size_t anEnd);
	void PrivDrawText(const QG_DrawCommand& aCommand, bool aShadowFlag);
	void PrivDrawTexture(const QG_DrawCommand& aCommand);

	static QG_GuiDrawer* ourInstance;

	std::vector<QG_Prefab> myPrefabs;
	std::vector<QG_DrawCommand> myCommands;
	std::vector<QG_DrawCommand> myLateCommands;
	std::vector<FontEntry> myFonts;
	std::vector<Texture> myTextures;
	QC_Str<char> mySkinTextureName;
	QR_SurfaceInstance* mySkinSurface = nullptr; // owned
	std::vector<char16_t> myText; // the per-frame text buffer
	u32 myTextUsed = 0;
	f32 myWidth = 1.0f;
	f32 myHeight = 1.0f;
	f32 mySkinTextureWidth = 1024.0f;
	f32 mySkinTextureHeight = 1024.0f;
};
