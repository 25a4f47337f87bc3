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

#include "QG_DrawerMedia.h"

#include <vector>

class Ice;
class QC_Image;
class QG_CustomDraw;
class QG_CustomDrawer;
class QG_Font;
class QR_MainObject;
class QR_SurfaceInstance;
class QR_Texture;
class QR_View;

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
		KIND_MODEL = 3,
		KIND_VIDEO = 4,
		KIND_CUSTOM = 5,
		KIND_WORLD_OVERLAY = 6,
		KIND_LINE = 7,
		KIND_ARC = 8,
		KIND_RECT = 9,
	};

	u32 myKind = KIND_PREFAB;
	u32 myColor = 0;
	s32 myPrefab = -1;
	// Texture and world overlay: x, y, width, height; line: the end points
	// xa, ya, xb, yb; arc: the centre in the first two.
	f32 myRect[4] = {};
	f32 myClipRect[4] = {}; // model: an optional scissor rectangle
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
	// Model: index into the frame's model entries.
	s32 myModelEntry = -1;
	// Video.
	s32 myVideo = -1;
	f32 myVolume = 1.0f;
	bool myKeepAspectFlag = false;
	bool myPauseFlag = false;
	// Line: width and dash length in pixels, mode 0 solid, 1 dashed.
	f32 myLineWidth = 1.0f;
	f32 myDashLength = 0.0f;
	s32 myLineMode = 0;
	// Arc: radius and thickness as fractions of the width, angles in radians.
	f32 myRadius = 0.0f;
	f32 myThickness = 0.0f;
	f32 myStartAngle = 0.0f;
	f32 myEndAngle = 0.0f;
	// Rectangle: border width in pixels and colour; myColor fills.
	f32 myBorderWidth = 0.0f;
	u32 myBorderColor = 0;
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
	// Most dashes of one dashed line, most steps of one arc.
	static constexpr s32 MAX_DASHES = 128;
	static constexpr s32 MAX_ARC_STEPS = 64;
	// Colour of the wireframe pass over the prefabs.
	static constexpr u32 WIREFRAME_COLOR = 0x5FFFFFFF;
	// The texture of lines.
	static constexpr const char* LINE_TEXTURE = "ui/skins/line.tga";
	// The texture-variant switch of the skin (set by the graphics set-up):
	// while on, the skin texture loads as its "_v2" variant.
	static bool ourSkinTextureV2Flag;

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
	// The IME box's prefab ("IME_CandidateList"), the line texture and the
	// model view; false only when the view cannot be made.
	virtual bool InitRenderResources();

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
	// A GUI texture from an image in memory (8, 24 or 32 bits): a loaded
	// texture of exactly that name is replaced in its slot, else the new one
	// is appended; -1 for an empty name or an image that makes no texture.
	virtual s32 SetTextureFromImage(const char* aName, const QC_Image* anImage);
	// Deletes every GUI texture; indices handed out before are void.
	void ClearTextures();
	// The registry entries of a model or movie file (one per name hash); -1
	// when the registry cannot open it.
	s32 AddModel(const char* aFileName);
	s32 AddVideo(const char* aFileName);
	QR_MainObject* GetModelObject(s32 anIndex) const;
	void SetVideoPause(s32 anIndex, bool aPauseFlag);
	void SetVideoVolume(s32 anIndex, f32 aVolume);
	void SetVideoFrame(s32 anIndex, s32 aFrame);
	// A texture's pixel size over the current screen, or over the initial one
	// with the aspect correction; false for an unknown index.
	bool GetTextureSize(s32 anIndex, f32 aSizeOut[2]) const;
	bool GetTextureAuthoredSize(s32 anIndex, f32 aSizeOut[2]) const;
	// Queue a prefab over the rectangle (left top right bottom); an inverted
	// side widens to 1.25 times its inversion, an empty one is not queued.
	virtual void DrawPrefab(const f32 aRect[4], s32 aPrefab, u32 aColor);
	// Queue a texture over the rectangle with a rotation in radians.
	virtual void DrawTexture(const f32 aRect[4], s32 aTexture, u32 aColor, f32 aRotation);
	// Queue a custom draw: at the flush the widget's DrawCustom runs with
	// aCustomFlag.
	virtual void DrawCustom(const f32 aRect[4], QG_CustomDraw* aWidget, bool aCustomFlag);
	// Lines between the end points {xa, ya, xb, yb}, width in pixels; not
	// queued when both extents are below 0.005 or the alpha is 0.
	void DrawLine(const f32 aPoints[4], u32 aColor, f32 aWidth);
	void DrawDashedLine(const f32 aPoints[4], u32 aColor, f32 aWidth, f32 aDashLength);
	// A ring part around the centre {x, y}: radius and thickness as fractions
	// of the width; queued only when the end angle exceeds the start.
	void DrawArc(const f32 aCentre[2], f32 aRadius, f32 aThickness, f32 aStartAngle, f32 anEndAngle, u32 aColor);
	// A filled rectangle with a border (width in pixels); an alpha of 0 leaves
	// out the fill or the border.
	void DrawRect(const f32 aRect[4], f32 aBorderWidth, u32 aBorderColor, u32 aFillColor);
	// The custom drawer runs at this place in the queue (x, y, width, height).
	void DrawWorldOverlay(const f32 aRect[4]);
	void DrawVideo(const f32 aRect[4], s32 aVideo, f32 aVolume, bool aPauseFlag, bool aKeepAspectFlag);
	// A model in the rectangle: position, heading about the vertical axis,
	// camera pitch and field of view in radians; the clip rectangle (may be
	// null) scissors it.
	void DrawModel(const f32 aRect[4], const f32 aPosition[3], s32 aModel, f32 aHeading, f32 aPitch,
		f32 aFieldOfView, u32 aColor, u32 anAmbientColor, const f32* aClipRect);
	// The same oriented by a 3 x 3 rotation matrix (rows).
	void DrawModelWithMatrix(const f32 aPosition[3], const f32 aRect[4], s32 aModel, const f32 aMatrix[9],
		f32 aPitch, f32 aFieldOfView, u32 aColor, u32 anAmbientColor);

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
	// The render size changed: prefab pixel sizes follow; the glyph caches
	// switch to glyph sets of the new height (aKeepGlyphsFlag) or are flushed,
	// and then this frame's queue is dropped and the screen drawn black.
	void ChangeResolution(bool aKeepGlyphsFlag);

	// The renderer's hardware cursor to (anX, aY), fractions of the screen:
	// the pixel (int(x * W), int(y * H)) of the render size W x H. The
	// application calls it every frame with the cursor's position.
	void SetCursorPosition(f32 anX, f32 aY);
	void SetCustomDrawer(QG_CustomDrawer* aDrawer) { myCustomDrawer = aDrawer; }
	void ToggleWireframe() { myWireframeFlag = !myWireframeFlag; }
	bool IsWireframe() const { return myWireframeFlag; }
	// The IME candidate box, placed against the composition's rectangle;
	// queued by Flush while shown and the input method has candidates.
	void ShowImeCandidates(const f32 aRect[4], s32 aFont);
	void HideImeCandidates() { myImeVisibleFlag = false; }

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
	s32 ToPixelsX(f32 aFraction) const { return s32(aFraction * myWidth); }
	s32 ToPixelsY(f32 aFraction) const { return s32(aFraction * myHeight); }
	f32 ToFractionX(s32 aPixels) const { return f32(aPixels) / myWidth; }
	f32 ToFractionY(s32 aPixels) const { return f32(aPixels) / myHeight; }
	f32 GetAspectCorrection() const { return myAspectCorrection; }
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
	template <typename T>
	struct MediaEntry
	{
		u32 myNameHash;
		T* myMedia; // one reference
	};

	// Queues the IME box (Flush).
	void PrivDrawImeCandidates();
	void PrivQueueLine(const f32 aPoints[4], u32 aColor, f32 aWidth, f32 aDashLength, s32 aMode);
	void PrivDrawLine(const QG_DrawCommand& aCommand);
	void PrivDrawArc(const QG_DrawCommand& aCommand);
	void PrivDrawRect(const QG_DrawCommand& aCommand);
	void PrivDrawModel(const QG_DrawCommand& aCommand);
	void PrivDrawVideo(const QG_DrawCommand& aCommand);
	// Model view: begun and activated, or rendered and ended.
	void PrivBeginView();
	void PrivEndView();

	// False when the buffers cannot be locked.
	bool PrivDrawPrefabs(size_t aFirst, size_t anEnd);
	void PrivDrawText(const QG_DrawCommand& aCommand, bool aShadowFlag);
	void PrivDrawTexture(const QG_DrawCommand& aCommand);

	static QG_GuiDrawer* ourInstance;

	std::vector<QG_Prefab> myPrefabs;
	std::vector<QG_DrawCommand> myCommands;
	std::vector<QG_DrawCommand> myLateCommands;
	std::vector<FontEntry> myFonts;
	std::vector<Texture> myTextures;
	std::vector<MediaEntry<QG_DrawerModel>> myModels;
	std::vector<MediaEntry<QG_DrawerVideo>> myVideos;
	std::vector<QG_GuiModelEntry> myModelEntries; // this frame's
	QC_Str<char> mySkinTextureName;
	QR_SurfaceInstance* mySkinSurface = nullptr; // owned
	QR_SurfaceInstance* myLineSurface = nullptr; // owned
	QR_Texture* myLineTexture = nullptr; // one reference
	std::vector<char16_t> myText; // the per-frame text buffer
	u32 myTextUsed = 0;
	f32 myWidth = 1.0f;
	f32 myHeight = 1.0f;
	f32 myInitialWidth = 1.0f;
	f32 myInitialHeight = 1.0f;
	f32 myAspectCorrection = 1.0f;
	f32 mySkinTextureWidth = 1024.0f;
	f32 mySkinTextureHeight = 1024.0f;
	QR_View* myModelView = nullptr; // owned
	f32 myImeRect[4] = {};
	s32 myImePrefab = 0;
	s32 myImeFont = 0;
	bool myImeVisibleFlag = false;
	bool myWireframeFlag = false;
	bool myWireframePassFlag = false;
	bool mySkinTextureV2Flag = false;
	QG_CustomDrawer* myCustomDrawer = nullptr; // not owned
};
