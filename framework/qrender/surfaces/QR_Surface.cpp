/*
 * Turns the text of a surface file into a filled QR_Surface: the lines are preprocessed and
 * brought to upper case, the first configuration that the renderer's define list does not exclude
 * is chosen, and its vertex shader settings and passes are parsed. A short-lived locLoader carries
 * out the steps, each leaving results that later ones read, so their order is fixed. The first
 * step that fails sets an error code and ends the load. What was filled by then stays on the
 * surface until Clear, which deletes the passes and releases the textures.
 */
#include "QR_Surface.h"

#include "QR_Error.h"
#include "QR_Render.h"
#include "QR_SurfacePass.h"
#include "QR_SurfacePreprocess.h"
#include "QR_SurfaceText.h"

#include "QC_Debug.h"
#include "QF_File.h"

#include <cstring>
#include <map>

namespace
{
	enum : u32
	{
		WORD_SIZE = 128, // every scanned word: 127 characters
		TEXTURE_NAME_SIZE = QR_TextureOverride::MAX_NAME_LENGTH + 1,
	};

	// The position in this table is the index into myOutputs, so the order has to stay.
	const char* const locOutputRegisters[QR_SurfaceVertexShaderDesc::OUTPUT_COUNT] = {"oD0", "oD1", "oT0", "oT1",
		"oT2", "oT3", "oT4", "oT5", "oT6", "oT7"};

	// The position is the value stored in myOutputs; "default" has to stay first, because 0 is
	// also the result for an unknown word.
	const char* const locOutputValues[] = {"default", "lightRGB", "tsLightVectorBXHalf", "tsHalfVector",
		"tsCameraVector", "lightProjection", "attenuation", "invTanspace0", "invTanspace1", "invTanspace2", "uv0",
		"uv1", "wsReflectionVector", "tsLightVector", "texProjection", "texProjectionWDiv", "noLightCalc",
		"screenspaceUV01", "worldposUV01", "distanceFade", "wsCameraVector", "tanToWorld33XAxis",
		"tanToWorld33YAxis", "tanToWorld33ZAxis", "fresnelTerm", "vertexLightCalc", "vertexColor", "boneColor",
		"uv0and1"};

	struct locOption
	{
		const char* myWord;
		s32 myBit;
	};

	// The bits are combined with OR: OVERBRIGHT together with CUSTOM01 gives 2 + 128 = 130.
	const locOption locOptions[] = {{"NORMALIZENORMALS", 1}, {"OVERBRIGHT", 2}, {"NOAMBIENCEINLIGHTCALC", 4},
		{"SPECIAL_VCOL", 8}, {"SPECIAL_WSPOSANDWSNORMAL", 16}, {"CUSTOM01", 128}, {"CUSTOM02", 256},
		{"CUSTOM03", 512}, {"CUSTOM04", 1024}, {"OVERBRIGHTHALF", 2048}, {"DIFFUSEFULLDOT3RANGE", 4096},
		{"FILLLIGHTINAMBPASS", 0x8000}};

	// Indexed by light type, in step with myLightMarks and myLightVariants.
	const char* const locLightTypeNames[QR_LIGHT_TYPES] = {"DIR", "PNT", "PRJ"};
	const char* const locQualityWords[4] = {"USEONLOW", "USEONMID", "USEONHIGH", "USEONVERYHIGH"};

	template <size_t N>
	s32 locFindNoCase(const char* const (&aTable)[N], const char* aName)
	{
		for (size_t i = 0; i < N; ++i)
			if (QC_EqualsNoCase(aTable[i], aName))
				return s32(i);
		// A name that is not in the table gives 0, the same as the first entry; callers cannot
		// tell the two apart.
		return 0;
	}

	bool locRefuse(const QR_Surface* aSurface, const char* aWhat, const std::string& aLine)
	{
		// The quoted line is cut to 80 characters. The false result lets a caller refuse and
		// return in one statement.
		QC_LOG("Surface %s refused: %s: \"%s\"", aSurface->myName.c_str(), aWhat, aLine.substr(0, 80).c_str());
		QR_SET_ERROR(5);
		return false;
	}

	// The lines from the second line after the first line equal to aHeader up
	// to the first line starting with "}".
	void locCollectBlock(const std::vector<std::string>& aLines, const char* aHeader, bool aNoCaseFlag,
		std::vector<std::string>& anOut)
	{
		for (size_t i = 0; i < aLines.size(); ++i)
		{
			if (aNoCaseFlag ? !QC_EqualsNoCase(aLines[i].c_str(), aHeader) : aLines[i] != aHeader)
				continue;
			// Starts at i + 2 to pass over the header and its "{" line. Nested blocks are not
			// counted: the first "}" ends the list.
			for (size_t j = i + 2; j < aLines.size() && !QR_SurfaceStartsWith(aLines[j], "}"); ++j)
				anOut.push_back(aLines[j]);
			// Later blocks with the same header are ignored.
			return;
		}
	}

	// Upper case outside CODE and DEFINETEXT blocks.
	void locConvertCase(std::vector<std::string>& aLines)
	{
		bool protectedFlag = false;
		s32 depth = 0;
		for (std::string& line : aLines)
		{
			if (!protectedFlag)
			{
				// Converted before the comparison, so "code" in the file opens a protected block
				// too. The header of a DEFINETEXT, and with it the text's name, is thus in upper
				// case, which PrivInsertTexts relies on for its lookup.
				QR_SurfaceToUpper(line);
				if (line == "CODE" || QR_SurfaceStartsWith(line, "DEFINETEXT"))
				{
					protectedFlag = true;
					depth = 0;
				}
				continue;
			}
			if (QR_SurfaceStartsWith(line, "{"))
				++depth;
			else if (QR_SurfaceStartsWith(line, "}") && --depth <= 0)
			{
				protectedFlag = false;
				QR_SurfaceToUpper(line);
			}
		}
	}

	// Whether the header names a define of the renderer's shader-define list
	// (the tags of the quality levels above the current one).
	bool locHasExcludedTag(const std::string& aHeader)
	{
		// Without a renderer there is no define list, and no configuration is excluded.
		if (!QR_Render::ourRenderer)
			return false;
		for (const QR_ShaderDefine& define : QR_Render::ourRenderer->myShaderDefines)
			if (define.myName[0] && QR_SurfaceContains(aHeader, define.myName))
				return true;
		return false;
	}

	// Index past the block that starts at aFirst ("{" expected there).
	size_t locSkipBlock(const std::vector<std::string>& aLines, size_t aFirst)
	{
		// The result is the index of the closing "}" line, so a loop that then adds one goes on
		// behind the block. For CONFIG, {, X, } and aFirst 1 it is 3. Without a "{" at aFirst it
		// is aFirst itself, and for a block that is not closed it is the number of lines.
		s32 depth = 0;
		size_t j = aFirst;
		for (; j < aLines.size(); ++j)
		{
			if (QR_SurfaceStartsWith(aLines[j], "{"))
				++depth;
			else if (QR_SurfaceStartsWith(aLines[j], "}"))
				--depth;
			if (depth <= 0)
				break;
		}
		return j;
	}

	// Tracks CODE blocks while walking lines.
	struct locCodeTracker
	{
		void Step(const std::string& aLine)
		{
			if (!myInCodeFlag)
			{
				if (QC_EqualsNoCase(aLine.c_str(), "CODE"))
				{
					myInCodeFlag = true;
					myDepth = 0;
				}
				return;
			}
			// The depth is compared before it is lowered, so the "}" that takes it from 1 to 0
			// ends the block, while an inner one going from 2 to 1 does not.
			if (QR_SurfaceStartsWith(aLine, "{"))
				++myDepth;
			else if (QR_SurfaceStartsWith(aLine, "}") && myDepth-- == 1)
				myInCodeFlag = false;
		}

		bool myInCodeFlag = false;
		s32 myDepth = 0;
	};

	// Holds the working state of one load; it refers to the caller's surface and lines, which have
	// to outlive it.
	class locLoader
	{
	public:
		locLoader(QR_Surface* aSurface, std::vector<std::string>& aLines) : mySurface(aSurface), myLines(aLines) {}

		bool Run();

	private:
		bool PrivChooseConfig();
		bool PrivCollectTexts();
		bool PrivInsertTexts();
		bool PrivDefaultTextures();
		bool PrivConfigBody();
		bool PrivVertexShader(size_t& anIndex);
		bool PrivPass(size_t& anIndex);
		bool PrivParse(std::vector<std::string>& aBlock, QR_SurfacePass* aPass);
		void PrivTextureSlots();

		QR_Surface* mySurface;
		std::vector<std::string>& myLines;
		std::vector<std::string> myTextureLines;
		std::vector<std::string> mySettingLines;
		// Parallel to myTextureNames, one entry for each default texture line; the passes are
		// parsed against these kinds.
		std::vector<s32> myTextureKinds;
		std::vector<std::string> myTextureNames;
		// The lines of the chosen configuration without its header line, later with the named
		// texts inserted.
		std::vector<std::string> myConfig;
		size_t myConfigLine = 0;
		// Text bodies by upper-case name, without their braces.
		std::map<std::string, std::vector<std::string>> myTexts;
		// Set once a LIGHTCONFIGS block with content has been met; only passes after it are split
		// by light type.
		bool myLightMarksFlag = false;
		u8 myLightMarks[QR_LIGHT_TYPES] = {0, 0, 0};
	};

	bool locLoader::Run()
	{
		// Taken before the conditionals are resolved and while the file's own case still stands,
		// hence the comparison without case. The later headers are compared exactly, after
		// locConvertCase.
		locCollectBlock(myLines, "SUPPORTEDDEFINES", true, mySurface->mySupportedDefines);
		if (!QR_SurfacePreprocess(myLines, mySurface))
		{
			QC_LOG("Surface %s refused: a conditional is malformed", mySurface->myName.c_str());
			QR_SET_ERROR(5);
			return false;
		}
		locConvertCase(myLines);
		locCollectBlock(myLines, "DEFAULTTEXTURES", false, myTextureLines);
		if (myTextureLines.size() > size_t(QR_Surface::MAX_DEFAULT_TEXTURES))
			return locRefuse(mySurface, "more than 32 default textures", myTextureLines[QR_Surface::MAX_DEFAULT_TEXTURES]);
		locCollectBlock(myLines, "SURFACESETTINGS", false, mySettingLines);
		// The order matters: the choice sets myConfigLine, which bounds the search for texts; the
		// texts have to be inserted before the body is read; and the texture kinds have to be
		// known before a pass is parsed.
		if (!PrivChooseConfig() || !PrivCollectTexts() || !PrivInsertTexts() || !PrivDefaultTextures())
			return false;
		for (const std::string& line : mySettingLines)
		{
			if (line == "SORT")
				mySurface->mySortFlag = true;
			else if (line == "SUPPORTSPROJECTEDLIGHTS")
				mySurface->myProjectedLightsFlag = true;
			else if (line == "USESRANDOMTEXTURES")
				mySurface->myRandomTexturesFlag = true;
		}
		if (!PrivConfigBody())
			return false;
		// A normal pass is mandatory, whereas a fade pass and named passes may be missing.
		if (!mySurface->myNormalPass)
		{
			QR_SET_ERROR(5);
			return false;
		}
		// Has to come last, because the number of slots follows from the texture indices used by
		// the parsed passes.
		PrivTextureSlots();
		return true;
	}

	bool locLoader::PrivChooseConfig()
	{
		for (size_t i = 0; i < myLines.size(); ++i)
		{
			if (!QR_SurfaceStartsWith(myLines[i], "CONFIG"))
				continue;
			if (locHasExcludedTag(myLines[i]))
			{
				// Leaves i on the closing line, and the loop's ++i then goes to the next header.
				// The first header that is not excluded wins, so a file has to list its preferred
				// configurations first.
				i = locSkipBlock(myLines, i + 1);
				continue;
			}
			myConfigLine = i;
			s32 index = s32(i);
			QR_SurfaceExtractBlock(myConfig, myLines, index);
			myConfig.erase(myConfig.begin());
			return true;
		}
		QR_SET_ERROR(6);
		return false;
	}

	bool locLoader::PrivCollectTexts()
	{
		// Only texts defined above the chosen configuration can be inserted into it.
		for (size_t i = 0; i < myConfigLine; ++i)
		{
			if (!QR_SurfaceStartsWith(myLines[i], "DEFINETEXT"))
				continue;
			const char* text = myLines[i].c_str() + std::strlen("DEFINETEXT");
			char name[WORD_SIZE] = "";
			if (QR_SurfaceReadWord(text, name, WORD_SIZE) == QR_SURFACE_WORD_TOO_LONG)
				return locRefuse(mySurface, "text name too long", myLines[i]);
			size_t end = locSkipBlock(myLines, i + 1);
			std::vector<std::string> body;
			for (size_t j = i + 2; j < end && j < myLines.size(); ++j)
				body.push_back(myLines[j]);
			// emplace keeps an existing key, so the first of two texts with the same name counts.
			myTexts.emplace(name, std::move(body));
		}
		return true;
	}

	bool locLoader::PrivInsertTexts()
	{
		if (myTexts.empty())
			return true;
		// Tells whether the insertion point lies in a CODE block. Inserted lines are not passed to
		// it, so a text that opens a CODE block has to close it as well.
		locCodeTracker tracker;
		for (size_t k = 0; k < myConfig.size();)
		{
			if (!QR_SurfaceStartsWithNoCase(myConfig[k], "$INSERTTEXT"))
			{
				tracker.Step(myConfig[k]);
				++k;
				continue;
			}
			std::string line = myConfig[k];
			QR_SurfaceToUpper(line);
			const char* text = line.c_str() + std::strlen("$INSERTTEXT");
			char name[WORD_SIZE] = "";
			if (QR_SurfaceReadWord(text, name, WORD_SIZE) == QR_SURFACE_WORD_TOO_LONG)
				return locRefuse(mySurface, "text name too long", line);
			myConfig.erase(myConfig.begin() + s64(k));
			// A name without a text just loses its line; k stays, because the next line has moved
			// into its place.
			auto piece = myTexts.find(name);
			if (piece == myTexts.end())
				continue;
			locCodeTracker bodyTracker;
			std::vector<std::string> inserted;
			for (const std::string& bodyLine : piece->second)
			{
				std::string copy = bodyLine;
				// Text bodies kept their case in locConvertCase, so the conversion is made up for
				// here, except for lines that end up inside CODE. The check comes before Step, so
				// the word CODE itself is still converted.
				if (!tracker.myInCodeFlag && !bodyTracker.myInCodeFlag)
					QR_SurfaceToUpper(copy);
				bodyTracker.Step(bodyLine);
				inserted.push_back(std::move(copy));
			}
			myConfig.insert(myConfig.begin() + s64(k), inserted.begin(), inserted.end());
			// Goes past the inserted lines, so an $INSERTTEXT within a text is not expanded and a
			// text naming itself cannot loop.
			k += inserted.size();
		}
		return true;
	}

	bool locLoader::PrivDefaultTextures()
	{
		for (const std::string& line : myTextureLines)
		{
			const char* text = line.c_str();
			char kind[WORD_SIZE] = "";
			char name[TEXTURE_NAME_SIZE] = "";
			if (QR_SurfaceReadWord(text, kind, WORD_SIZE) == QR_SURFACE_WORD_TOO_LONG
				|| QR_SurfaceReadWord(text, name, TEXTURE_NAME_SIZE) == QR_SURFACE_WORD_TOO_LONG)
				return locRefuse(mySurface, "word too long", line);
			// An unknown kind word counts as TEXTURE.
			s32 kindValue = QR_TEXTURE_KIND_TEXTURE;
			if (std::strcmp(kind, "BUMPMAP") == 0)
				kindValue = QR_TEXTURE_KIND_BUMPMAP;
			else if (std::strcmp(kind, "CUBEMAP") == 0)
				kindValue = QR_TEXTURE_KIND_CUBEMAP;
			myTextureKinds.push_back(kindValue);
			myTextureNames.push_back(name);
			// Both words have been read by now, so a flag word that is part of the texture name
			// does not count.
			std::string rest = text;
			const bool lightFlag = std::strcmp(name, "$LIGHTTEXTURE") == 0;
			// The condition groups as (NOREPEAT or light texture) ? 0 : 7.
			mySurface->myWrapMasks.push_back(QR_SurfaceContains(rest, "NOREPEAT") || lightFlag ? 0 : 7);
			mySurface->myLoopFlags.push_back(QR_SurfaceContains(rest, "NOANIMLOOP") ? 0 : 1);
			s32 level = QR_Render::ourRenderer ? QR_Render::ourRenderer->mySettings.mySurfacePerfSetting : 3;
			// The range is tested before the table is indexed; a level outside 0 to 3 gives no
			// flag. At level 2 only a line with USEONHIGH gets it.
			const bool qualityFlag = level >= 0 && level < 4 && QR_SurfaceContains(rest, locQualityWords[level]);
			mySurface->myQualityFlags.push_back(qualityFlag ? 1 : 0);
		}
		mySurface->myDefaultTextureCount = s32(myTextureLines.size());
		return true;
	}

	bool locLoader::PrivConfigBody()
	{
		// Starts at 1 to pass over the block's opening line. The branches move i to the last line
		// they used, so that lines inside a block are not taken for headers.
		for (size_t i = 1; i < myConfig.size(); ++i)
		{
			const std::string& line = myConfig[i];
			if (line == "VERTEXSHADER")
			{
				if (!PrivVertexShader(i))
					return false;
			}
			else if (line == "LIGHTCONFIGS")
			{
				size_t j = i + 2;
				while (j < myConfig.size() && !QR_SurfaceStartsWith(myConfig[j], "}"))
					++j;
				// What the block lists is not evaluated; it only matters that at least one line
				// stands between the braces.
				if (j > i + 2 && !myLightMarksFlag)
				{
					myLightMarksFlag = true;
					std::memset(myLightMarks, 0, sizeof(myLightMarks));
				}
				i = j;
			}
			else if (QR_SurfaceContains(line, "PASS"))
			{
				if (!PrivPass(i))
					return false;
			}
		}
		return true;
	}

	bool locLoader::PrivVertexShader(size_t& anIndex)
	{
		QR_SurfaceVertexShaderDesc& desc = mySurface->myVertexShaderDesc;
		size_t j = anIndex + 1;
		for (; j < myConfig.size() && !QR_SurfaceStartsWith(myConfig[j], "}"); ++j)
		{
			const std::string& line = myConfig[j];
			const char* text = line.c_str();
			if (QR_SurfaceMatch(text, "SHADER = "))
			{
				char name[QR_SurfaceVertexShaderDesc::NAME_SIZE];
				QR_SurfaceWordResult result = QR_SurfaceReadWord(text, name, sizeof(name));
				if (result == QR_SURFACE_WORD_TOO_LONG)
					return locRefuse(mySurface, "vertex shader name too long", line);
				// Read into a local buffer first, so a line without a name leaves the earlier one
				// in place.
				if (result == QR_SURFACE_WORD_READ)
					std::memcpy(desc.myShaderName, name, sizeof(name));
				continue;
			}
			if (QR_SurfaceStartsWithNoCase(line, "oD") || QR_SurfaceStartsWithNoCase(line, "oT"))
			{
				char output[WORD_SIZE];
				char value[WORD_SIZE];
				QR_SurfaceWordResult result = QR_SurfaceReadWord(text, output, WORD_SIZE);
				// Output and value have to be joined by " = "; a line without it becomes WORD_NONE
				// and is passed over without an error. "OT0 = LIGHTRGB" sets myOutputs[2] to 1.
				if (result == QR_SURFACE_WORD_READ && QR_SurfaceMatch(text, " = "))
					result = QR_SurfaceReadWord(text, value, WORD_SIZE);
				else if (result == QR_SURFACE_WORD_READ)
					result = QR_SURFACE_WORD_NONE;
				if (result == QR_SURFACE_WORD_TOO_LONG)
					return locRefuse(mySurface, "word too long", line);
				if (result == QR_SURFACE_WORD_READ)
					desc.myOutputs[locFindNoCase(locOutputRegisters, output)] = locFindNoCase(locOutputValues, value);
				continue;
			}
			for (const locOption& option : locOptions)
				if (line == option.myWord)
					desc.myOptionBits |= option.myBit;
		}
		anIndex = j;
		return true;
	}

	bool locLoader::PrivParse(std::vector<std::string>& aBlock, QR_SurfacePass* aPass)
	{
		s32 index = 0;
		if (QR_SurfacePass::Parse(aBlock, index, aPass, mySurface, myTextureKinds.data(), s32(myTextureKinds.size())))
			return true;
		QR_SET_ERROR(5);
		return false;
	}

	bool locLoader::PrivPass(size_t& anIndex)
	{
		const std::string& line = myConfig[anIndex];
		QR_SurfacePass* pass = new QR_SurfacePass();
		if (QR_SurfaceStartsWith(line, "NORMALPASS"))
		{
			pass->myName = "NORMALPASS";
			// A second NORMALPASS replaces the first. The new pass hangs on the surface before it
			// is parsed, so after a failed parse Clear still finds and deletes it.
			delete mySurface->myNormalPass;
			mySurface->myNormalPass = pass;
		}
		else if (QR_SurfaceStartsWith(line, "FADEPASS"))
		{
			pass->myName = "FADEPASS";
			delete mySurface->myFadePass;
			mySurface->myFadePass = pass;
		}
		else
		{
			// The name is the header line, cut to NAME_LENGTH; GetPassIndex compares against this
			// cut form.
			pass->myName = line.substr(0, QR_SurfacePass::NAME_LENGTH);
			mySurface->myPasses.push_back(pass);
		}
		std::vector<std::string> block;
		s32 index = s32(anIndex);
		QR_SurfaceExtractBlock(block, myConfig, index);
		// One less than the index reached by the extraction, because the loop in PrivConfigBody
		// adds one.
		anIndex = size_t(index) - 1;

		s32 markCount = 0;
		// Without marks the block is parsed once as it stands. With them, each marked light type
		// gets its own pass, parsed from the lines filtered for that type, and the pass itself is
		// parsed last from the lines filtered for no type.
		if (myLightMarksFlag)
			QR_SurfaceFindLightTypes(block, myLightMarks, markCount);
		if (markCount == 0)
			return PrivParse(block, pass);
		std::vector<std::string> filtered;
		for (s32 type = 0; type < QR_LIGHT_TYPES; ++type)
		{
			if (!myLightMarks[type])
				continue;
			QR_SurfacePass* variant = new QR_SurfacePass();
			variant->myName = pass->myName;
			pass->myLightVariants[type] = variant;
			QR_SurfaceFilterLightType(locLightTypeNames[type], block, filtered);
			if (!PrivParse(filtered, variant))
				return false;
		}
		QR_SurfaceFilterLightType("", block, filtered);
		return PrivParse(filtered, pass);
	}

	void locLoader::PrivTextureSlots()
	{
		mySurface->myNumMaxUsedTextures = QR_Surface::CountUsedTextures(mySurface);
		for (size_t i = 0; i < myTextureNames.size(); ++i)
		{
			QR_TextureOverride record;
			record.myKind = myTextureKinds[i];
			record.myAlphaKind = myTextureNames[i] == "$LIGHTTEXTURE" ? QR_ALPHA_LIGHT : QR_ALPHA_OPAQUE;
			record.myFrameNames.push_back(myTextureNames[i]);
			record.myFrameCount = 1;
			record.myFramesPerSecond = 1.0f;
			mySurface->myDefaultTextures.push_back(std::move(record));
		}
		std::vector<QR_SurfaceTextureSlot>& slots = mySurface->myDefaultInstance.mySlots;
		// Default textures above the highest index in use get a record but no slot, so they are
		// not requested. With five declared and 2 as the highest index, slots 0 to 2 are filled.
		slots.resize(size_t(mySurface->myNumMaxUsedTextures));
		for (size_t s = 0; s < slots.size(); ++s)
		{
			const QR_TextureOverride& record = mySurface->myDefaultTextures[s];
			slots[s].myFrameCount = record.myFrameCount;
			slots[s].myFramesPerSecond = record.myFramesPerSecond;
			for (const std::string& frame : record.myFrameNames)
			{
				QR_Texture* texture = QR_Surface::ourGetTexture(frame.c_str(), nullptr, record.myAlphaKind,
					record.GetTextureFlags(), nullptr, -1);
				if (texture)
					texture->myKind = record.myKind;
				// A null texture is stored as well, which keeps the list in step with the frame
				// names; Clear tests for it.
				slots[s].myTextures.push_back(texture);
			}
		}
	}
}

QR_Surface::QR_Surface()
{
	myObjectConstants[0].mySource = 0;
	myObjectConstants[0].myFirstRegister = 0;
}

void QR_Surface::Clear()
{
	// Both pointers may name the same pass, which must be deleted only once.
	if (myFadePass != myNormalPass)
		delete myFadePass;
	delete myNormalPass;
	myNormalPass = nullptr;
	myFadePass = nullptr;
	for (QR_SurfacePass* pass : myPasses)
		delete pass;
	myPasses.clear();
	myAmbienceAndFirstLightPassIndex = -1;
	myAmbiencePassIndex = -1;
	mySortFlag = myProjectedLightsFlag = myRandomTexturesFlag = myUsesConstantsFlag = false;
	// Each texture held by a slot is released here, so this has to happen before the slots are
	// cleared.
	for (QR_SurfaceTextureSlot& slot : myDefaultInstance.mySlots)
		for (QR_Texture* texture : slot.myTextures)
			if (texture)
				texture->Release();
	myDefaultInstance.mySlots.clear();
	myDefaultTextureCount = 0;
	myNumMaxUsedTextures = 0;
	myDefaultTextures.clear();
	myWrapMasks.clear();
	myLoopFlags.clear();
	myQualityFlags.clear();
	std::memset(myVertexShaderDesc.myOutputs, 0, sizeof(myVertexShaderDesc.myOutputs));
	mySupportedDefines.clear();
}

void QR_Surface::ReadLines(QF_File& aFile, std::vector<std::string>& aLines)
{
	char line[LINE_SIZE];
	// Empty lines are dropped, which lets the loader expect "{" directly below a header.
	while (aFile.ReadLine(line, LINE_SIZE))
		if (line[0])
			aLines.emplace_back(line);
}

bool QR_Surface::Load(QR_Surface* aSurface, QF_File* aFile)
{
	QF_File ownFile;
	QF_File* file = aFile ? aFile : &ownFile;
	// A file that is already open is read from where it stands; a closed one is opened under the
	// surface's name. Either way it is closed after reading, the caller's file included.
	if (!file->IsOpen() && !file->Open(aSurface->myName.c_str(), QF_File::MODE_READ))
	{
		QR_SET_ERROR(1);
		QR_Error::SetErrorDetails("%s", aSurface->myName.c_str());
		return false;
	}
	std::vector<std::string> lines;
	ReadLines(*file, lines);
	file->Close();
	return LoadLines(aSurface, lines);
}

// Changes aLines in place. Loading appends to the surface's lists, so a surface that was filled
// before has to go through Clear first.
bool QR_Surface::LoadLines(QR_Surface* aSurface, std::vector<std::string>& aLines)
{
	locLoader loader(aSurface, aLines);
	return loader.Run();
}

s32 QR_Surface::CountUsedTextures(const QR_Surface* aSurface)
{
	// Needed because the result below is the largest index plus one, which would give one slot
	// even without any texture.
	if (aSurface->myDefaultTextureCount == 0)
		return 0;
	u32 largest = aSurface->myNormalPass ? QR_SurfacePass::GetMaxTextureIndexDeep(aSurface->myNormalPass) : 0;
	if (aSurface->myFadePass)
	{
		u32 index = QR_SurfacePass::GetMaxTextureIndexDeep(aSurface->myFadePass);
		largest = index > largest ? index : largest;
	}
	for (const QR_SurfacePass* pass : aSurface->myPasses)
	{
		u32 index = QR_SurfacePass::GetMaxTextureIndexDeep(pass);
		largest = index > largest ? index : largest;
	}
	return s32(largest) + 1;
}

s32 QR_Surface::GetPassIndex(const QR_Surface* aSurface, const char* aName)
{
	// Searches only the named passes; the normal and the fade pass are not in this list. Of equal
	// names the first is found.
	for (size_t i = 0; i < aSurface->myPasses.size(); ++i)
		if (QC_EqualsNoCase(aSurface->myPasses[i]->myName.c_str(), aName))
			return s32(i);
	return -1;
}

void QR_Surface::FindAmbiencePasses(QR_Surface* aSurface)
{
	// The stored names are in upper case, so this relies on GetPassIndex ignoring case. An index
	// is -1 when the pass is missing, and both are valid only as long as myPasses stays unchanged.
	aSurface->myAmbienceAndFirstLightPassIndex = GetPassIndex(aSurface, "AmbienceAndFirstLightPass");
	aSurface->myAmbiencePassIndex = GetPassIndex(aSurface, "AmbiencePass");
}
