/*
 * Reads a version 1 surface description line by line into a QR_Surface. The lines must come in a
 * fixed order: version, default textures, configuration flags, then one or two pass sets. Each
 * reading step overwrites the shared line buffer and leaves the rest of the line for the next
 * parser. The first mismatch logs the line, sets the error and ends the load. Texture records and
 * slots are built only after the whole description has been accepted. Two internal names bypass
 * the file and get a surface built in code.
 */
#include "QR_SurfaceVersion1.h"

#include "QR_Error.h"
#include "QR_Surface.h"
#include "QR_SurfacePass.h"
#include "QR_SurfaceText.h"
#include "QR_Texture.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QF_File.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	enum : u32
	{
		LINE_SIZE = 257, // 256 characters
		TEXTURE_LINE_SIZE = 1024, // default-texture lines: 1023 characters
		FRAME_NAME_SIZE = QR_TextureOverride::MAX_NAME_LENGTH + 1,
		WORD_SIZE = 32, // instruction and comparison words: 31 characters
		INSTRUCTION_WORDS = 5, // op dest src1 src2 src3
	};

	enum : s32
	{
		LARGEST_REMAP_SLOT = 15, // a larger slot shortens the remap table
	};

	struct locOperation
	{
		const char* myName;
		s32 mySourceCount;
	};

	// CND selects between two sources by a third (condition, then the two).
	const locOperation locOperations[] = {{"MOV", 1}, {"MUL", 2}, {"ADD", 2}, {"SUB", 2}, {"MAD", 3}, {"LERP", 3},
		{"DOT3", 2}, {"CND", 3}};

	const char* const locDestSuffixes[] = {".RGBA", ".RGB", ".A"};
	const char* const locSourceSuffixes[] = {".RGBA", ".RGB", ".A", ".B"};
	const char* const locSourceRegisters[] = {"TEMP", "VERTEX", "CONSTANT", "TEXTURE"};

	template <size_t N>
	bool locIsOneOf(const char* const (&aTable)[N], const char* aText)
	{
		for (const char* entry : aTable)
			if (std::strcmp(entry, aText) == 0)
				return true;
		return false;
	}

	// Compares only the length of the entry, so that a register with a number passes: TEXTURE3
	// matches TEXTURE.
	template <size_t N>
	bool locStartsWithOneOf(const char* const (&aTable)[N], const char* aText)
	{
		for (const char* entry : aTable)
			if (std::strncmp(aText, entry, std::strlen(entry)) == 0)
				return true;
		return false;
	}

	// One default texture as read: kind and frames.
	// Error 5 with the surface's name as its detail (an error clears the
	// detail, so it is set after the code).
	void locParseError(const QR_Surface* aSurface)
	{
		QR_SET_ERROR(5);
		QR_Error::SetErrorDetails("%s", aSurface->myName.c_str());
	}

	// The defaults are those of a line with a single name: a plain texture at one frame per
	// second. BUMPMAP changes the kind, a frame list the rate.
	struct locDefaultTexture
	{
		s32 myKind = QR_TEXTURE_KIND_TEXTURE;
		std::vector<std::string> myFrameNames;
		f32 myFramesPerSecond = 1.0f;
	};

	// Borrows the surface and the file for one load. myValue points into myLine, so it holds only
	// until the next line is read. myTextures gathers the default textures until PrivTextureSlots
	// moves them into the surface.
	class locReader
	{
	public:
		locReader(QR_Surface* aSurface, QF_File& aFile) : mySurface(aSurface), myFile(aFile) {}

		bool Run();

	private:
		bool PrivRefuse(const char* aWhat);
		// Reads the next line (room aSize) and matches aKey at its start;
		// myValue points one character after the key (or at the end).
		bool PrivKey(const char* aKey, u32 aSize = LINE_SIZE);
		bool PrivCount(const char* aKey, s32& aCountOut);
		bool PrivDefaultTexture();
		bool PrivFrames(locDefaultTexture& aTexture);
		bool PrivPassSet(QR_SurfacePass* aPass);
		bool PrivAlphaTest(QR_SurfacePass* aPass);
		bool PrivRemap(QR_SurfacePass* aPass);
		bool PrivInstruction();
		bool PrivSource(const char* aWord);
		bool PrivTextureSlots();

		QR_Surface* mySurface;
		QF_File& myFile;
		char myLine[TEXTURE_LINE_SIZE] = "";
		const char* myValue = myLine;
		std::vector<locDefaultTexture> myTextures;
	};

	bool locReader::PrivRefuse(const char* aWhat)
	{
		QC_LOG("Surface %s refused: %s: \"%.80s\"", mySurface->myName.c_str(), aWhat, myLine);
		locParseError(mySurface);
		return false;
	}

	bool locReader::PrivKey(const char* aKey, u32 aSize)
	{
		// A failed read becomes an empty line, so the end of the file fails the key match below
		// instead of passing with the previous line.
		if (!myFile.ReadLine(myLine, aSize))
			myLine[0] = 0;
		const u32 keyLength = u32(std::strlen(aKey));
		const u32 lineLength = u32(std::strlen(myLine));
		myValue = myLine + (lineLength > keyLength ? keyLength + 1 : lineLength);
		if (QC_CompareNoCaseN(myLine, aKey, keyLength) == 0)
			return true;
		QC_LOG("Surface %s refused: %s expected: \"%.80s\"", mySurface->myName.c_str(), aKey, myLine);
		locParseError(mySurface);
		return false;
	}

	// Takes negative numbers as well; for the callers' loops they mean no entries. Where at least
	// one is needed, the caller checks.
	bool locReader::PrivCount(const char* aKey, s32& aCountOut)
	{
		if (!PrivKey(aKey))
			return false;
		const char* text = myValue;
		return QR_SurfaceReadInt(text, aCountOut) || PrivRefuse("not a number");
	}

	bool locReader::Run()
	{
		if (!PrivKey("VERSION"))
			return false;
		s32 version = 0;
		const char* text = myValue;
		if (!QR_SurfaceReadInt(text, version) || version != 1)
			return PrivRefuse("not version 1");

		s32 textureCount = 0;
		if (!PrivCount("NUM_DEFAULT_TEXTURES", textureCount))
			return false;
		for (s32 i = 0; i < textureCount; ++i)
			if (!PrivDefaultTexture())
				return false;

		s32 configCount = 0;
		if (!PrivCount("NUM_CONFIGS", configCount))
			return false;
		// Without a configuration there would be no pass set to draw with.
		if (configCount < 1)
			return PrivRefuse("no configuration");
		// One configuration is read, whatever the count says; the lines of further ones are left
		// in the file.
		if (!PrivKey("CONFIG") || !PrivKey("CONFIG_FLAGS"))
			return false;
		std::string flags = myValue;
		QR_SurfaceToUpper(flags);
		if (QR_SurfaceContains(flags, "SORT"))
			mySurface->mySortFlag = true;

		// The pass goes into the surface before it is filled, so that a refusal halfway does not
		// lose the pointer.
		mySurface->myNormalPass = new QR_SurfacePass();
		// Without FADE both pointers name the same pass, so code that frees or changes one of them
		// has to reckon with the other.
		if (!QR_SurfaceContains(flags, "FADE"))
			mySurface->myFadePass = mySurface->myNormalPass;
		if (!PrivPassSet(mySurface->myNormalPass))
			return false;
		// FADE left this pointer unset above; only then does the file carry a second pass set to
		// read.
		if (!mySurface->myFadePass)
		{
			mySurface->myFadePass = new QR_SurfacePass();
			if (!PrivPassSet(mySurface->myFadePass))
				return false;
		}
		return PrivTextureSlots();
	}

	bool locReader::PrivDefaultTexture()
	{
		if (!myFile.ReadLine(myLine, TEXTURE_LINE_SIZE))
			myLine[0] = 0;
		locDefaultTexture texture;
		if (QC_CompareNoCaseN(myLine, "CUBEMAP", 7) == 0)
		{
			// Accepted; neither its name nor its kind is taken.
			texture.myFrameNames.emplace_back();
			myTextures.push_back(std::move(texture));
			return true;
		}
		u32 keyLength = 0;
		if (QC_CompareNoCaseN(myLine, "TEXTURE", 7) == 0)
			keyLength = 7;
		else if (QC_CompareNoCaseN(myLine, "BUMPMAP", 7) == 0)
		{
			keyLength = 7;
			texture.myKind = QR_TEXTURE_KIND_BUMPMAP;
		}
		else
			return PrivRefuse("not a default texture");
		myValue = myLine[keyLength] ? myLine + keyLength + 1 : myLine + keyLength;
		if (!PrivFrames(texture))
			return false;
		myTextures.push_back(std::move(texture));
		return true;
	}

	// A name, or "<count> <name> ... <frames per second>".
	bool locReader::PrivFrames(locDefaultTexture& aTexture)
	{
		const char* text = myValue;
		// A blank decides the form. "wall.tga" is one frame; "3 a.tga b.tga c.tga 10" is three
		// frames at 10 per second. A single name containing a blank is therefore read as a frame
		// list.
		if (!std::strchr(text, ' ') && !std::strchr(text, '\t'))
		{
			if (std::strlen(text) >= FRAME_NAME_SIZE)
				return PrivRefuse("frame name too long");
			aTexture.myFrameNames.emplace_back(text);
			return true;
		}
		s32 frameCount = 0;
		if (!QR_SurfaceReadInt(text, frameCount) || frameCount < 1)
			return PrivRefuse("bad frame count");
		// The names are read one by one: a count larger than the line
		// allocates nothing before it fails.
		char name[FRAME_NAME_SIZE];
		for (s32 i = 0; i < frameCount; ++i)
		{
			const QR_SurfaceWordResult result = QR_SurfaceReadWord(text, name, FRAME_NAME_SIZE);
			if (result != QR_SURFACE_WORD_READ)
				return PrivRefuse(result == QR_SURFACE_WORD_NONE ? "frame name missing" : "frame name too long");
			aTexture.myFrameNames.emplace_back(name);
		}
		if (!QR_SurfaceReadFloat(text, aTexture.myFramesPerSecond))
			return PrivRefuse("frame rate missing");
		// The animation turns time times this rate into a frame index.
		if (!std::isfinite(aTexture.myFramesPerSecond))
			return PrivRefuse("frame rate not finite");
		return true;
	}

	bool locReader::PrivPassSet(QR_SurfacePass* aPass)
	{
		// The NUM_PASSES line has to be there, but its value is not used: each pass set is read as
		// one block.
		if (!PrivKey("NUM_PASSES") || !PrivKey("FRAMEBUFFERBLENDING"))
			return false;
		const char* text = myValue;
		char word[WORD_SIZE];
		const QR_SurfaceWordResult first = QR_SurfaceReadWord(text, word, WORD_SIZE);
		// Tells a single word from several. A single word must be OFF; several are accepted
		// without a check, and neither form is stored in the pass.
		const bool severalFlag = *QR_SurfaceSkipBlanks(text) != 0;
		if (!severalFlag && (first != QR_SURFACE_WORD_READ || !QC_EqualsNoCase(word, "OFF")))
			return PrivRefuse("bad blending");

		if (!PrivKey("ALPHATEST") || !PrivAlphaTest(aPass))
			return false;

		if (!PrivKey("ZWRITE"))
			return false;
		if (QC_EqualsNoCase(myValue, "DEFAULT"))
			aPass->myDepthWriteMode = 0;
		else if (QC_EqualsNoCase(myValue, "ON"))
			aPass->myDepthWriteMode = 1;
		else if (QC_EqualsNoCase(myValue, "OFF"))
			aPass->myDepthWriteMode = 2;
		else
			return PrivRefuse("bad depth write");

		if (!PrivKey("FOGCOLOR"))
			return false;
		// DEFAULT leaves the pass's fog fields alone. Anything else is read as hexadecimal, so
		// "ff8000" gives 0xff8000.
		if (!QC_EqualsNoCase(myValue, "DEFAULT"))
		{
			char* end = nullptr;
			const unsigned long color = std::strtoul(myValue, &end, 16);
			// strtoul gives 0 both for "0" and for text without digits; only the end pointer tells
			// them apart.
			if (end == myValue)
				return PrivRefuse("bad fog colour");
			aPass->myFogColor = u32(color);
			aPass->myFogOverrideFlag = true;
		}

		if (!PrivRemap(aPass))
			return false;
		s32 instructionCount = 0;
		if (!PrivCount("NUM_INSTRUCTIONS", instructionCount))
			return false;
		for (s32 i = 0; i < instructionCount; ++i)
			if (!PrivInstruction())
				return false;
		return true;
	}

	bool locReader::PrivAlphaTest(QR_SurfacePass* aPass)
	{
		if (QC_EqualsNoCase(myValue, "OFF") || QC_EqualsNoCase(myValue, "ALWAYS"))
		{
			aPass->myAlphaTestFlag = false;
			return true;
		}
		// NEVER leaves the alpha test as it is.
		if (QC_EqualsNoCase(myValue, "NEVER"))
			return true;
		const char* text = myValue;
		char comparison[WORD_SIZE];
		s32 reference = 0;
		// The comparison word is read to reach the number behind it and is not kept: "GREATER 128"
		// stores the reference 128.
		if (QR_SurfaceReadWord(text, comparison, WORD_SIZE) != QR_SURFACE_WORD_READ
			|| !QR_SurfaceReadInt(text, reference))
			return PrivRefuse("bad alpha test");
		aPass->myAlphaTestFlag = true;
		aPass->myAlphaReference = reference;
		return true;
	}

	bool locReader::PrivRemap(QR_SurfacePass* aPass)
	{
		s32 count = 0;
		if (!PrivCount("NUM_REMAP_ENTRIES", count))
			return false;
		// Set even when the count is zero, so an empty table still counts as a remap.
		aPass->myRemapFlag = true;
		std::vector<s32>& remap = aPass->myTextureRemap;
		remap.clear();
		for (s32 i = 0; i < count; ++i)
		{
			if (!myFile.ReadLine(myLine, LINE_SIZE))
				myLine[0] = 0;
			const char* text = myLine;
			s32 slot = 0;
			// Negative slots are refused here because PrivTextureSlots compares them as unsigned
			// indices.
			if (!QR_SurfaceReadInt(text, slot) || slot < 0)
				return PrivRefuse("bad remap entry");
			remap.push_back(slot);
			// Three entries 0, 1 and 20: the third is stored and lowers count to 2, and the resize
			// below then leaves 0 and 1.
			if (slot > LARGEST_REMAP_SLOT)
				--count;
		}
		// Each large slot shortened the table by one after it was stored.
		remap.resize(size_t(count > 0 ? count : 0));
		return true;
	}

	bool locReader::PrivInstruction()
	{
		if (!myFile.ReadLine(myLine, LINE_SIZE))
			myLine[0] = 0;
		std::string line = myLine;
		QR_SurfaceToUpper(line);
		// Starts zeroed, so a word absent from the line is an empty string and fails the suffix
		// check if the operation needs it. Words after the fifth are not looked at.
		char words[INSTRUCTION_WORDS][WORD_SIZE] = {};
		const char* text = line.c_str();
		for (char* word : words)
			if (QR_SurfaceReadWord(text, word, WORD_SIZE) == QR_SURFACE_WORD_TOO_LONG)
				return PrivRefuse("instruction word too long");

		// "MUL_X2_CLAMP" is cut to "MUL_X2" here and to "MUL" at the next underscore. The part
		// between is not checked; the table holds bare operation names.
		char* clamp = std::strstr(words[0], "_CLAMP");
		if (!clamp)
			return PrivRefuse("no _CLAMP");
		*clamp = 0;
		if (char* modifier = std::strchr(words[0], '_'))
			*modifier = 0;
		s32 sourceCount = -1;
		for (const locOperation& operation : locOperations)
			if (std::strcmp(operation.myName, words[0]) == 0)
				sourceCount = operation.mySourceCount;
		if (sourceCount < 0)
			return PrivRefuse("unknown operation");

		const char* destSuffix = std::strchr(words[1], '.');
		if (!destSuffix || !locIsOneOf(locDestSuffixes, destSuffix))
			return PrivRefuse("bad destination suffix");
		if (std::strncmp(words[1], "TEMP0", 5) != 0 && std::strncmp(words[1], "TEMP1", 5) != 0)
			return PrivRefuse("bad destination register");
		// The sources start at the third word. The largest source count is 3, so the last index is
		// 4, just inside the five words.
		for (s32 i = 0; i < sourceCount; ++i)
			if (!PrivSource(words[2 + i]))
				return false;
		// The instruction is only checked, not stored. Its one trace on the surface is the
		// constants flag that PrivSource may set.
		return true;
	}

	bool locReader::PrivSource(const char* aWord)
	{
		// A leading "1-" is skipped, so "1-TEMP0.RGB" is checked as "TEMP0.RGB".
		if (std::strncmp(aWord, "1-", 2) == 0)
			aWord += 2;
		if (!locStartsWithOneOf(locSourceRegisters, aWord))
			return PrivRefuse("bad source register");
		const char* suffix = std::strchr(aWord, '.');
		if (!suffix || !locIsOneOf(locSourceSuffixes, suffix))
			return PrivRefuse("bad source suffix");
		if (std::strncmp(aWord, "CONSTANT", 8) == 0)
			mySurface->myUsesConstantsFlag = true;
		return true;
	}

	// The records of every default texture and the texture slots, which
	// never outnumber them.
	bool locReader::PrivTextureSlots()
	{
		// Filled in before CountUsedTextures, which is given nothing but the surface to work from.
		mySurface->myDefaultTextureCount = s32(myTextures.size());
		// Without default textures there are no slots, whatever the remap.
		if (!myTextures.empty())
			for (const QR_SurfacePass* pass : {mySurface->myNormalPass, mySurface->myFadePass})
				for (s32 slot : pass->myTextureRemap)
					if (size_t(slot) >= myTextures.size())
					{
						// Logs for itself instead of calling PrivRefuse, whose message would quote
						// the last line read, which is not the remap entry at fault.
						QC_LOG("Surface %s refused: remap slot %d names no default texture",
							mySurface->myName.c_str(), slot);
						locParseError(mySurface);
						return false;
					}
		const s32 slotCount = QR_Surface::CountUsedTextures(mySurface);
		for (locDefaultTexture& texture : myTextures)
		{
			QR_TextureOverride record;
			record.myKind = texture.myKind;
			// The count has to be taken before the names are moved out two lines below.
			record.myFrameCount = s32(texture.myFrameNames.size());
			record.myFramesPerSecond = texture.myFramesPerSecond;
			record.myFrameNames = std::move(texture.myFrameNames);
			mySurface->myDefaultTextures.push_back(std::move(record));
			// One entry per default texture, so that both lists share their index.
			mySurface->myQualityFlags.push_back(0);
		}
		mySurface->myNumMaxUsedTextures = slotCount;
		std::vector<QR_SurfaceTextureSlot>& slots = mySurface->myDefaultInstance.mySlots;
		slots.resize(size_t(slotCount));
		// Slot s takes default texture s, not the remap's entry s. Default textures beyond the
		// slot count keep their record, but their images are not requested here.
		for (size_t s = 0; s < slots.size(); ++s)
		{
			const QR_TextureOverride& record = mySurface->myDefaultTextures[s];
			slots[s].myFrameCount = record.myFrameCount;
			slots[s].myFramesPerSecond = record.myFramesPerSecond;
			for (const std::string& frame : record.myFrameNames)
				slots[s].myTextures.push_back(frame.empty() ? nullptr
					: QR_Surface::ourGetTexture(frame.c_str(), nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_SCALE, nullptr, -1));
		}
		return true;
	}

	// One default texture without a name, one empty frame at 1.0, and pass
	// sets whose remap is the single slot 0.
	void locMakeSystemSurface(QR_Surface* aSurface, bool aSeparateFadeFlag)
	{
		QR_TextureOverride record;
		record.myFrameNames.emplace_back();
		record.myFrameCount = 1;
		aSurface->myDefaultTextures.push_back(record);
		aSurface->myQualityFlags.push_back(0);
		aSurface->myDefaultTextureCount = 1;
		aSurface->myUsesConstantsFlag = true;
		aSurface->myNormalPass = new QR_SurfacePass();
		aSurface->myFadePass = aSeparateFadeFlag ? new QR_SurfacePass() : aSurface->myNormalPass;
		// With a shared pass the loop visits the same object twice; assign replaces the table, so
		// it still ends as the single slot 0.
		for (QR_SurfacePass* pass : {aSurface->myNormalPass, aSurface->myFadePass})
		{
			pass->myRemapFlag = true;
			pass->myTextureRemap.assign(1, 0);
		}
		aSurface->myNumMaxUsedTextures = 1;
		QR_SurfaceTextureSlot slot;
		slot.myTextures.push_back(nullptr);
		slot.myFrameCount = 1;
		aSurface->myDefaultInstance.mySlots.push_back(slot);
	}
}

// The name is read after Clear, which therefore has to leave it in place. A file that does not
// open gives error 1, one that is refused error 5, both with the surface's name as the detail.
bool QR_LoadSurfaceVersion1(QR_Surface* aSurface)
{
	aSurface->Clear();
	if (aSurface->myName == "INTERNAL_SOLID" || aSurface->myName == "INTERNAL_ALPHA")
	{
		// Only INTERNAL_SOLID gets a fade pass of its own; INTERNAL_ALPHA uses one pass for both.
		locMakeSystemSurface(aSurface, aSurface->myName == "INTERNAL_SOLID");
		return true;
	}
	QF_File file;
	if (!file.Open(aSurface->myName.c_str(), QF_File::MODE_READ))
	{
		QR_SET_ERROR(1);
		QR_Error::SetErrorDetails("%s", aSurface->myName.c_str());
		return false;
	}
	locReader reader(aSurface, file);
	return reader.Run();
}
