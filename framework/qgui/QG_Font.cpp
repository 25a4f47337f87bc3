/*
 * Renders characters through FreeType and packs them into a white DXT3 texture whose alpha carries
 * their shapes. One QG_TTFFontCollection holds the faces and their current pixel size; the caches
 * share it, so each sets its own size before it loads glyphs or reads a line height. A
 * QG_FontCache serves one size fraction and keeps a QG_GlyphSet for each screen height visited:
 * UpdateCache fills the current set, GetGlyph reads from it. A QG_Font pairs a cache with a colour
 * and a shadow flag. Caches and fonts are found through global lists and delete themselves when
 * their references run out.
 */
#include "QG_Font.h"

#include "QC_Debug.h"
#include "QF_File.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_Texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

QC_Str<char> QG_TTFFontCollection::ourFallbackFace;
s32 QG_TTFFontCollection::ourHintingMode = QG_TTFFontCollection::HINT_LIGHT;
QG_TTFFontCollection* QG_TTFFontCollection::ourInstance = nullptr;

namespace
{
	// Heads of intrusive lists linked through myNext. The lists own nothing: the destructors of
	// QG_FontCache and QG_Font unlink the object.
	QG_FontCache* locCaches = nullptr;
	QG_Font* locFonts = nullptr;
	// Ids are handed out once and not reused; they become part of the texture names.
	u32 locNextCacheId = 1;

	// Gives 1 without a renderer or a valid height, which keeps the division in
	// PrivUpdateLineHeight defined.
	u32 locRenderHeight()
	{
		const QR_Render* render = QR_Render::ourRenderer;
		return render && render->mySettings.myHeight > 0 ? u32(render->mySettings.myHeight) : 1;
	}

	u32 locFrame()
	{
		return QI_Time::ourFrameCounter.load();
	}

	// Each variant has FT_LOAD_RENDER, so FT_Load_Glyph leaves a finished bitmap in the glyph
	// slot. The mode is read per load, so a change affects only glyphs loaded afterwards.
	FT_Int32 locLoadFlags()
	{
		switch (QG_TTFFontCollection::ourHintingMode)
		{
		case QG_TTFFontCollection::HINT_AUTO:
			return FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT;
		case QG_TTFFontCollection::HINT_FULL:
			return FT_LOAD_RENDER;
		default:
			return FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;
		}
	}
}

// --- QG_TTFFontCollection ---

bool QG_TTFFontCollection::Create()
{
	if (ourInstance)
		return true;
	ourInstance = new QG_TTFFontCollection();
	if (!ourInstance->PrivInit())
	{
		// ourInstance goes back to null on failure, so that GetInstance does not hand out a
		// collection without a library and Create can be tried again.
		delete ourInstance;
		ourInstance = nullptr;
		return false;
	}
	if (QR_Console* console = QR_Console::ourConsole)
	{
		console->AddCommand("FontStyle", FontStyleCommand);
		console->AddCommand("FlushFontCache", FlushFontCacheCommand);
	}
	return true;
}

bool QG_TTFFontCollection::FontStyleCommand(char* anArguments)
{
	// Steps to the next mode and wraps from HINT_FULL to HINT_AUTO. The mode also indexes
	// ourReplies, so the replies must stay in the order of the mode values.
	ourHintingMode = ourHintingMode + 1 > HINT_FULL ? HINT_AUTO : ourHintingMode + 1;
	// Glyphs already cached were rendered with the old mode; emptying the sets makes them load
	// again with the new one.
	QG_FontCache::FlushCache();
	static const char* const ourReplies[3] = {"autohint.", "light hint.", "full hint."};
	std::strcpy(anArguments, ourReplies[ourHintingMode]);
	return true;
}

bool QG_TTFFontCollection::FlushFontCacheCommand(char* anArguments)
{
	QG_FontCache::FlushCache();
	std::strcpy(anArguments, "*flush*");
	return true;
}

// Caches may outlive the collection: they still answer GetGlyph from what they hold, but
// UpdateCache then returns false and GetFont finds only sizes that already exist.
void QG_TTFFontCollection::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

bool QG_TTFFontCollection::PrivInit()
{
	// One entry for each 16-bit code, so any char16_t is a valid index. Zero sends every character
	// to the first face until SetCharacterRange says otherwise.
	myCharFaces.assign(65536, 0);
	if (FT_Init_FreeType(&myLibrary) != 0)
	{
		myLibrary = nullptr;
		QC_ERROR("failed to initialize FreeType 2");
		return false;
	}
	return true;
}

QG_TTFFontCollection::~QG_TTFFontCollection()
{
	// Faces go before the library, since FT_Done_FreeType would destroy them itself and leave
	// these pointers dangling. Each face's myData is still alive here, as members are destroyed
	// after this body.
	for (const std::unique_ptr<Face>& face : myFaces)
		FT_Done_Face(face->myFace);
	if (myLibrary)
		FT_Done_FreeType(myLibrary);
}

// Adds a face at the end of myFaces; its position is the index that myCharFaces stores. The first
// face added is special: it is the default for all characters and alone decides the line height.
// On failure the list is unchanged.
bool QG_TTFFontCollection::AddFont(const char* aFileName, u32 aNameHash, f32 aHeightAdjustment)
{
	QC_Str<char> fileName(aFileName ? aFileName : "");
	// An empty name takes ourFallbackFace, and SYSTEM_FACE when that is empty too.
	if (fileName.IsEmpty())
		fileName = ourFallbackFace.IsEmpty() ? QC_Str<char>(SYSTEM_FACE) : ourFallbackFace;
	std::unique_ptr<Face> face = std::make_unique<Face>();
	face->myNameHash = aNameHash;
	face->myFileName = fileName;
	face->myHeightAdjustment = aHeightAdjustment;
	{
		QF_File file;
		if (!file.Open(fileName, QF_File::MODE_READ) || !file.GetData())
		{
			QC_ERROR("failed to load %s", fileName.GetText());
			return false;
		}
		const u8* data = reinterpret_cast<const u8*>(file.GetData());
		// FreeType reads from this memory for as long as the face is open and makes no copy, so
		// the bytes are kept in the Face and not in the file object, which ends with this block.
		face->myData.assign(data, data + file.GetSize());
	}
	if (FT_New_Memory_Face(myLibrary, face->myData.data(), FT_Long(face->myData.size()), 0, &face->myFace) != 0)
	{
		QC_ERROR("failed to load %s", fileName.GetText());
		return false;
	}
	myFaces.push_back(std::move(face));
	// Forgets the current size, so that the next SetPixelSize does not return early and leave the
	// new face without one.
	myPixelSize = 0;
	return true;
}

// The range is half open: 0x400 to 0x500 covers 0x400 up to 0x4FF. A later call overrides an
// earlier one where they overlap. With an unknown face name the range falls back to face 0; with a
// repeated name the first face counts. Characters already cached keep their glyphs.
void QG_TTFFontCollection::SetCharacterRange(u32 aFirst, u32 anEnd, u32 aFaceNameHash)
{
	if (aFirst >= anEnd)
		return;
	u8 index = 0;
	for (size_t i = 0; i < myFaces.size(); ++i)
		if (myFaces[i]->myNameHash == aFaceNameHash)
		{
			index = u8(i);
			break;
		}
	for (u32 code = aFirst; code < anEnd && code < 65536; ++code)
		myCharFaces[code] = index;
}

bool QG_TTFFontCollection::SetPixelSize(f32 aSizeFraction)
{
	mySizeFraction = aSizeFraction;
	// Rounded to whole pixels: a fraction of 0.02 at height 768 gives 15.36, hence 15. Different
	// fractions can therefore share a pixel size, and switching between them costs nothing.
	const s32 pixels = s32(f32(locRenderHeight()) * aSizeFraction + 0.5f);
	if (pixels == myPixelSize)
		return true;
	bool resultFlag = true;
	// mySizeScale lets a face be set larger or smaller than the rest: 15 pixels at a scale of 1.2
	// become 18. One failing face does not stop the others from being sized.
	for (const std::unique_ptr<Face>& face : myFaces)
		if (FT_Set_Pixel_Sizes(face->myFace, 0, FT_UInt(s32(f32(pixels) * face->mySizeScale + 0.5f))) != 0)
			resultFlag = false;
	myPixelSize = pixels;
	return resultFlag;
}

// Takes the larger of the face's bounding box and its own line spacing, both scaled from font
// units and rounded up. With 16 pixels per em, 2048 units per em, a box of 2500 and a spacing of
// 2400, these are 20 and 19, so 20. The result belongs to whichever size was set last, so
// SetPixelSize must come first.
u32 QG_TTFFontCollection::GetLineHeight() const
{
	if (myFaces.empty())
		return 0;
	const FT_Face face = myFaces[0]->myFace;
	const f64 scale = f64(face->size->metrics.y_ppem) / f64(face->units_per_EM);
	const f64 box = std::ceil(f64(face->bbox.yMax - face->bbox.yMin) * scale);
	const f64 spacing = std::ceil(f64(face->height) * scale);
	return u32(box > spacing ? box : spacing);
}

// --- QG_GlyphSet ---

QG_GlyphSet::QG_GlyphSet() : myCharToGlyph(65536, NOT_CACHED) {}

QG_GlyphSet::~QG_GlyphSet()
{
	delete mySurface;
}

// --- QG_FontCache ---

QG_FontCache* QG_FontCache::GetFont(f32 aSizeFraction)
{
	// Sizes match by exact float comparison, so callers share a cache only when they pass the
	// identical fraction. The reference added here is the caller's to release.
	for (QG_FontCache* cache = locCaches; cache; cache = cache->myNext)
		if (cache->mySizeFraction == aSizeFraction)
		{
			cache->AddRef();
			return cache;
		}
	QG_TTFFontCollection* collection = QG_TTFFontCollection::GetInstance();
	if (!collection)
		return nullptr;
	QG_FontCache* cache = new QG_FontCache();
	cache->mySizeFraction = aSizeFraction;
	cache->myId = locNextCacheId++;
	cache->myGlyphSet = new QG_GlyphSet();
	cache->myGlyphSet->myScreenHeight = locRenderHeight();
	// myGlyphSets owns the sets; myGlyphSet only points at the current one.
	cache->myGlyphSets.push_back(cache->myGlyphSet);
	cache->myNext = locCaches;
	locCaches = cache;
	if (!collection->SetPixelSize(aSizeFraction))
	{
		QC_ERROR("Error in font cache: set size");
		cache->Release();
		return nullptr;
	}
	cache->PrivUpdateLineHeight();
	return cache;
}

// Empties the current set of every cache and measures its line height again. Glyph pointers from
// GetGlyph and the set's surface are invalid afterwards; glyphs come back as UpdateCache asks for
// them.
void QG_FontCache::FlushCache()
{
	QG_TTFFontCollection* collection = QG_TTFFontCollection::GetInstance();
	if (!collection)
		return;
	collection->mySizeFraction = 1.0f;
	for (QG_FontCache* cache = locCaches; cache; cache = cache->myNext)
	{
		QG_GlyphSet* set = cache->myGlyphSet;
		delete set->mySurface;
		set->mySurface = nullptr;
		set->myCharToGlyph.assign(65536, QG_GlyphSet::NOT_CACHED);
		set->myGlyphs.clear();
		set->myTextureWidth = set->myTextureHeight = 0;
		set->myScreenHeight = locRenderHeight();
		if (!collection->SetPixelSize(cache->mySizeFraction))
		{
			QC_ERROR("Error in font cache: set size");
			continue;
		}
		cache->PrivUpdateLineHeight();
	}
}

// Switches every cache to the set of the present screen height. Sets of other heights stay, so
// returning to an earlier resolution finds its glyphs and texture ready.
void QG_FontCache::ChangeResolution()
{
	QG_TTFFontCollection* collection = QG_TTFFontCollection::GetInstance();
	if (!collection)
		return;
	collection->mySizeFraction = 1.0f;
	const u32 height = locRenderHeight();
	for (QG_FontCache* cache = locCaches; cache; cache = cache->myNext)
	{
		// The set of this height, kept from an earlier visit, or a new empty one.
		QG_GlyphSet* found = nullptr;
		for (QG_GlyphSet* set : cache->myGlyphSets)
			if (set->myScreenHeight == height)
				found = set;
		if (!found)
		{
			found = new QG_GlyphSet();
			found->myScreenHeight = height;
			cache->myGlyphSets.push_back(found);
		}
		cache->myGlyphSet = found;
		if (!collection->SetPixelSize(cache->mySizeFraction))
		{
			QC_ERROR("Error in font cache: set size");
			continue;
		}
		cache->PrivUpdateLineHeight();
	}
}

void QG_FontCache::Release()
{
	if (--myReferences <= 0)
		delete this;
}

QG_FontCache::~QG_FontCache()
{
	for (QG_FontCache** link = &locCaches; *link; link = &(*link)->myNext)
		if (*link == this)
		{
			*link = myNext;
			break;
		}
	for (QG_GlyphSet* set : myGlyphSets)
		delete set;
}

// Expects the collection to be set to this cache's size already. The fraction is relative to the
// screen: 20 pixels at height 768 give about 0.026.
void QG_FontCache::PrivUpdateLineHeight()
{
	const QG_TTFFontCollection* collection = QG_TTFFontCollection::GetInstance();
	myGlyphSet->myLineHeight = collection ? collection->GetLineHeight() : 0;
	myGlyphSet->myLineHeightFraction = f32(myGlyphSet->myLineHeight) / f32(locRenderHeight());
}

// Null when the character is not in the current set. The pointer goes into a vector that
// UpdateCache may grow, reorder or shrink, so it must not be kept across that call.
QG_Glyph* QG_FontCache::GetGlyph(char16_t aCharacter)
{
	const u16 index = myGlyphSet->myCharToGlyph[aCharacter];
	return index == QG_GlyphSet::NOT_CACHED ? nullptr : &myGlyphSet->myGlyphs[index];
}

// Loads the characters of the text that are missing from the current set, then rebuilds the
// texture once if any were added. A negative length means the text ends with a zero. aRebuildFlag
// is set by PrivRebuild, which has the size and line height in place; it skips the check below and
// so prevents endless recursion.
bool QG_FontCache::UpdateCache(const char16_t* aText, s32 aLength, bool aRebuildFlag)
{
	QG_TTFFontCollection* collection = QG_TTFFontCollection::GetInstance();
	if (!collection || collection->myFaces.empty() || !aText)
		return false;
	if (aLength < 0)
		aLength = s32(std::char_traits<char16_t>::length(aText));
	QG_GlyphSet* set = myGlyphSet;
	bool sizedFlag = aRebuildFlag;
	bool addedFlag = false;
	for (s32 i = 0; i < aLength; ++i)
	{
		const char16_t character = aText[i];
		if (set->myCharToGlyph[character] != QG_GlyphSet::NOT_CACHED)
			continue;
		// Done at the first missing character only, so text that is fully cached never touches the
		// shared pixel size.
		if (!sizedFlag)
		{
			sizedFlag = true;
			if (!collection->SetPixelSize(mySizeFraction))
				return false;
			const u32 lineHeight = collection->GetLineHeight();
			// Top offsets and the packing depend on the line height, so a changed one, for
			// instance after a new first face, makes every glyph of the set stale. Nothing has
			// been added yet at this point, so the whole text can be handed on.
			if (lineHeight != set->myLineHeight)
			{
				set->myLineHeight = lineHeight;
				set->myLineHeightFraction = f32(lineHeight) / f32(locRenderHeight());
				return PrivRebuild(aText, aLength);
			}
		}
		const QG_TTFFontCollection::Face& face = *collection->myFaces[collection->myCharFaces[character]];
		// Index 0 means that the face lacks the character; '?' and then a space stand in. The
		// glyph is still stored under the requested character, so the search is not repeated.
		FT_UInt index = FT_Get_Char_Index(face.myFace, FT_ULong(character));
		if (index == 0)
			index = FT_Get_Char_Index(face.myFace, FT_ULong('?'));
		if (index == 0)
			index = FT_Get_Char_Index(face.myFace, FT_ULong(' '));
		QG_Glyph glyph;
		glyph.myCharacter = u16(character);
		if (FT_Load_Glyph(face.myFace, index, locLoadFlags()) == 0)
		{
			const FT_GlyphSlot slot = face.myFace->glyph;
			const FT_Bitmap& bitmap = slot->bitmap;
			glyph.myWidth = u16(bitmap.width);
			glyph.myHeight = u16(bitmap.rows);
			// Advances are in 1/64 pixel; adding 32 rounds to the nearest: 672 (10.5 pixels) gives
			// 11.
			glyph.myAdvance = u16((slot->advance.x + 32) >> 6);
			glyph.myLeftOffset = s16(slot->bitmap_left);
			// Distance from the top of the line down to the glyph's first row. With 16 pixels per
			// em, yMax 1900 and 2048 units per em, the ascent is 14; a line height of 20 with an
			// adjustment of 0.05 adds 1, and a bitmap top of 12 leaves an offset of 3.
			const s32 ascent = s32(face.myFace->size->metrics.y_ppem) * s32(face.myFace->bbox.yMax)
				/ s32(face.myFace->units_per_EM);
			glyph.myTopOffset =
				s16(ascent + s32(f32(set->myLineHeight) * face.myHeightAdjustment + 0.5f) - slot->bitmap_top);
			glyph.myBitmap.assign(size_t(glyph.myWidth) * glyph.myHeight, 0);
			for (u32 row = 0; row < bitmap.rows; ++row)
			{
				// FreeType rows may be padded, so the source steps by pitch while the copy is
				// packed tightly at the glyph's width.
				const u8* source = bitmap.buffer + s32(row) * bitmap.pitch;
				u8* target = glyph.myBitmap.data() + size_t(row) * glyph.myWidth;
				if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
					for (u32 column = 0; column < bitmap.width; ++column)
						target[column] = (source[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
				else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
					std::memcpy(target, source, bitmap.width);
			}
			glyph.myBitmapFlag = true;
		}
		// The glyph starts with an age of one frame.
		glyph.myLastUsedFrame = locFrame() - 1;
		// Indices are 16 bits wide and NOT_CACHED is the marker for absence, so no glyph may get
		// that index.
		if (set->myGlyphs.size() >= QG_GlyphSet::NOT_CACHED)
		{
			QC_LOG("Font cache: glyph %u refused, the set is full", u32(character));
			continue;
		}
		set->myCharToGlyph[character] = u16(set->myGlyphs.size());
		set->myGlyphs.push_back(std::move(glyph));
		addedFlag = true;
	}
	if (!addedFlag)
		return true;
	return PrivBuildTexture();
}

// Reloads all glyphs of the set together with the given text. The characters are gathered before
// the set is cleared; repeats do no harm, as UpdateCache skips what it has just added. Dropping
// the surface makes PrivBuildTexture create a new texture, starting again from the smallest size.
bool QG_FontCache::PrivRebuild(const char16_t* aText, s32 aLength)
{
	QC_LOG("Rebuilding font cache");
	QG_GlyphSet* set = myGlyphSet;
	delete set->mySurface;
	set->mySurface = nullptr;
	std::u16string characters(aText, size_t(aLength));
	for (const QG_Glyph& glyph : set->myGlyphs)
		characters.push_back(char16_t(glyph.myCharacter));
	set->myGlyphs.clear();
	set->myCharToGlyph.assign(65536, QG_GlyphSet::NOT_CACHED);
	set->myTextureWidth = set->myTextureHeight = 0;
	return UpdateCache(characters.c_str(), s32(characters.size()), true);
}

namespace
{
	// A free rectangle of the packing.
	struct locRect
	{
		s32 myX, myY, myWidth, myHeight;
	};
}

// Chooses a texture size, packs all glyphs of the current set afresh, encodes the picture and
// uploads it. Positions of older glyphs can change with every build.
bool QG_FontCache::PrivBuildTexture()
{
	QG_GlyphSet* set = myGlyphSet;
	const u32 frame = locFrame();
	const s32 lineHeight = s32(set->myLineHeight);
	std::vector<std::vector<u16>> buckets;
	s32 width = 0;
	s32 height = 0;
	for (;;)
	{
		// Buckets by height, each in descending width (stable).
		buckets.assign(size_t(lineHeight) + 1, {});
		// Total width of all packable glyphs, as if they stood in a single row.
		s64 sum = 0;
		for (size_t i = 0; i < set->myGlyphs.size(); ++i)
		{
			QG_Glyph& glyph = set->myGlyphs[i];
			if (!glyph.myBitmapFlag)
				continue;
			if (glyph.myHeight > lineHeight)
			{
				// Taller than the line: never packed, so it must not draw
				// from the texture; with no size it only advances the pen.
				glyph.myWidth = glyph.myHeight = 0;
				glyph.myBitmap.clear();
				continue;
			}
			buckets[glyph.myHeight].push_back(u16(i));
			sum += glyph.myWidth;
		}
		s32 rowHeight = 0;
		s32 widest = 4;
		for (size_t h = 0; h < buckets.size(); ++h)
		{
			std::vector<u16>& bucket = buckets[h];
			std::stable_sort(bucket.begin(), bucket.end(),
				[set](u16 a, u16 b) { return set->myGlyphs[a].myWidth > set->myGlyphs[b].myWidth; });
			if (!bucket.empty())
			{
				rowHeight = s32(h) + 1;
				widest = std::max(widest, s32(set->myGlyphs[bucket[0]].myWidth));
			}
		}
		if (rowHeight < 1)
			rowHeight = 1;
		// Starts from the last size, so the texture does not shrink between builds. Doubling width
		// and height in turn keeps both powers of two, and so multiples of the 4-texel DXT3 block.
		// Each row may waste up to widest - 1 texels. With glyphs 12 high (rowHeight 13), widest
		// 10 and sum 40, 16 x 16 has one row and 16 < 49; 32 x 16 fails too; 32 x 32 has two rows
		// and 64 >= 58, so it fits.
		width = set->myTextureWidth > 0 ? set->myTextureWidth : 16;
		height = set->myTextureHeight > 0 ? set->myTextureHeight : 16;
		// Doubling stops once past the limit: the check below handles it.
		while (s64(width) * (height / rowHeight) < s64(height / rowHeight) * (widest - 1) + sum
			&& width <= MAX_TEXTURE_SIZE && height <= MAX_TEXTURE_SIZE)
		{
			if (width == height)
				width *= 2;
			else
				height *= 2;
		}
		if (width <= MAX_TEXTURE_SIZE && height <= MAX_TEXTURE_SIZE)
			break;
		// Too big: drop the glyphs not drawn lately; when none can go,
		// refuse the newest glyph that has a bitmap.
		bool droppedFlag = false;
		for (size_t i = 0; i + 1 < set->myGlyphs.size();)
		{
			QG_Glyph& glyph = set->myGlyphs[i];
			// The unsigned difference survives a wrap of the frame counter. The signed test keeps
			// glyphs marked ahead of this frame: used in 101 with frame 100 gives -1.
			if (frame - glyph.myLastUsedFrame > KEEP_FRAMES && s32(frame - glyph.myLastUsedFrame) > 0)
			{
				// Must come first, as the slot is then overwritten by the last glyph. The moved
				// glyph's index is corrected, and i stays put so that it is tested as well. Bucket
				// indices are void after this, which is why the outer loop sorts again.
				set->myCharToGlyph[glyph.myCharacter] = QG_GlyphSet::NOT_CACHED;
				glyph = std::move(set->myGlyphs.back());
				set->myGlyphs.pop_back();
				set->myCharToGlyph[glyph.myCharacter] = u16(i);
				droppedFlag = true;
				continue;
			}
			++i;
		}
		if (!droppedFlag)
		{
			const QG_Glyph& last = set->myGlyphs.back();
			QC_LOG("Font cache: glyph %u refused, the glyph texture would exceed %d x %d", u32(last.myCharacter),
				MAX_TEXTURE_SIZE, MAX_TEXTURE_SIZE);
			set->myCharToGlyph[last.myCharacter] = QG_GlyphSet::NOT_CACHED;
			// Each pass that does not fit removes at least one glyph, so the outer loop ends.
			set->myGlyphs.pop_back();
			if (set->myGlyphs.empty())
				return true;
		}
	}

	// Pack, tallest bucket first.
	std::vector<u8> alpha(size_t(width) * size_t(height), 0);
	std::vector<locRect> free = {{0, 0, width, height}};
	for (size_t h = buckets.size(); h-- > 0;)
		for (const u16 index : buckets[h])
		{
			QG_Glyph& glyph = set->myGlyphs[index];
			if (glyph.myWidth == 0 || glyph.myHeight == 0)
			{
				glyph.myTextureX = glyph.myTextureY = 0;
				continue;
			}
			s32 best = -1;
			for (size_t r = 0; r < free.size(); ++r)
			{
				const locRect& rect = free[r];
				if (rect.myWidth < glyph.myWidth || rect.myHeight < glyph.myHeight)
					continue;
				// Best fit: the lowest rectangle that holds the glyph, then the narrowest, which
				// saves tall space for glyphs that need it.
				if (best < 0 || rect.myHeight < free[size_t(best)].myHeight
					|| (rect.myHeight == free[size_t(best)].myHeight && rect.myWidth < free[size_t(best)].myWidth))
					best = s32(r);
			}
			if (best < 0)
			{
				// The estimate was too small: the glyph stays out of the
				// texture; with no size it only advances the pen.
				QC_LOG("Font cache: glyph %u refused, no free rectangle of %d x %d", u32(glyph.myCharacter),
					s32(glyph.myWidth), s32(glyph.myHeight));
				glyph.myWidth = glyph.myHeight = 0;
				glyph.myBitmap.clear();
				continue;
			}
			locRect& rect = free[size_t(best)];
			for (s32 y = 0; y < glyph.myHeight; ++y)
				for (s32 x = 0; x < glyph.myWidth; ++x)
					alpha[size_t(rect.myY + y) * size_t(width) + size_t(rect.myX + x)] =
						u8(glyph.myBitmap[size_t(y) * glyph.myWidth + size_t(x)] / 16);
			glyph.myTextureX = u16(rect.myX);
			glyph.myTextureY = u16(rect.myY);
			if (glyph.myWidth == rect.myWidth)
				free.erase(free.begin() + best);
			else if (glyph.myHeight < rect.myHeight)
			{
				// Splits into a strip to the right, as high as the glyph, and the full width
				// below. A 10 x 12 glyph in 32 x 32 leaves 22 x 12 at (10, 0) and 32 x 20 at (0,
				// 12). The push comes last because it can move the vector's storage and invalidate
				// rect.
				const locRect right = {rect.myX + glyph.myWidth, rect.myY, rect.myWidth - glyph.myWidth, glyph.myHeight};
				rect = {rect.myX, rect.myY + glyph.myHeight, rect.myWidth, rect.myHeight - glyph.myHeight};
				free.push_back(right);
			}
			else
			{
				rect.myX += glyph.myWidth;
				rect.myWidth -= glyph.myWidth;
			}
		}

	// DXT3: explicit 4-bit alpha, every texel white.
	std::vector<u8> blocks(size_t(width) * size_t(height), 0);
	// A DXT3 block takes 16 bytes for 4 x 4 texels, so the picture needs exactly width x height
	// bytes.
	u8* block = blocks.data();
	for (s32 by = 0; by < height; by += 4)
		for (s32 bx = 0; bx < width; bx += 4, block += 16)
		{
			for (s32 row = 0; row < 4; ++row)
			{
				const u8* texel = alpha.data() + size_t(by + row) * size_t(width) + size_t(bx);
				// Two 4-bit alphas per byte, the left texel in the low half: 3 and 10 give 0xA3.
				block[row * 2] = u8(texel[0] | (texel[1] << 4));
				block[row * 2 + 1] = u8(texel[2] | (texel[3] << 4));
			}
			// The first colour is 0xFFFF, white, and the second 0xFFFE. The four index bytes after
			// them stay zero, so every texel picks the first colour.
			block[8] = 0xFF;
			block[9] = 0xFF;
			block[10] = 0xFE;
			block[11] = 0xFF;
		}
	set->myTextureWidth = width;
	set->myTextureHeight = height;
	set->myAlpha = std::move(alpha);
	set->myBlocks = std::move(blocks);

	QR_TexturePicture picture;
	picture.myWidth = width;
	picture.myHeight = height;
	picture.myBitsPerPixel = 8;
	picture.myPixels = set->myBlocks.data();
	// An existing surface is kept and its texture refilled in place, so pointers to the surface
	// stay valid.
	if (set->mySurface)
	{
		QR_Texture* texture = set->mySurface->mySlots.empty() || set->mySurface->mySlots[0].myTextures.empty()
			? nullptr
			: set->mySurface->mySlots[0].myTextures[0];
		return texture && texture->UpdateFromImage(&picture);
	}
	QC_Str<char> name;
	// A new name for every new texture: one made before under an earlier
	// name may still be held elsewhere.
	static u32 ourTextureCount = 0;
	// Id 3 at height 768 as the fifth texture gives "font_3768_5.dum". The counter is shared by
	// all caches and keeps names distinct even when id and height run together.
	name.Format("font_%u%u_%u.dum", myId, set->myScreenHeight, ++ourTextureCount);
	QR_Texture* texture = QR_Texture::GetTexture(name, nullptr, QR_ALPHA_BLEND,
		QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_NO_DDS | QR_TEXTURE_NO_SKIP | QR_TEXTURE_DXT3,
		&picture, -1);
	if (!texture)
	{
		QC_ERROR("DIREZUV: Could not find font %s with index %u, please correct ASAP", name.GetText(), myId);
		return false;
	}
	set->mySurface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", name);
	// Gives back the reference from GetTexture, only after the surface has been looked up by the
	// texture's name.
	texture->Release();
	if (!set->mySurface)
	{
		QC_ERROR("Failed to create font surface %s!", name.GetText());
		return false;
	}
	return true;
}

// --- QG_Font ---

QG_Font* QG_Font::Get(f32 aSizeFraction, u32 aColor, bool aShadowFlag)
{
	QG_FontCache* cache = QG_FontCache::GetFont(aSizeFraction);
	if (!cache)
		return nullptr;
	for (QG_Font* font = locFonts; font; font = font->myNext)
		if (font->myColor == aColor && font->myCache == cache && font->myShadowFlag == aShadowFlag)
		{
			// The font found already holds its own reference on the cache, so the one GetFont just
			// added is returned. A new font takes that reference over instead and gives it back in
			// its destructor.
			cache->Release();
			font->AddRef();
			return font;
		}
	QG_Font* font = new QG_Font();
	font->myCache = cache;
	font->myColor = aColor;
	font->myShadowFlag = aShadowFlag;
	font->myNext = locFonts;
	locFonts = font;
	return font;
}

void QG_Font::Release()
{
	if (--myReferences <= 0)
		delete this;
}

QG_Font::~QG_Font()
{
	for (QG_Font** link = &locFonts; *link; link = &(*link)->myNext)
		if (*link == this)
		{
			*link = myNext;
			break;
		}
	myCache->Release();
}

// A fraction of the screen height, read from the current set, so it can change after
// ChangeResolution or a rebuild.
f32 QG_Font::GetLineHeight() const
{
	return myCache->GetGlyphSet()->myLineHeightFraction;
}
