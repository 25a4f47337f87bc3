/*
 * Turns the text lines of a pass block into a filled QR_SurfacePass and hands it to the renderer.
 * Parse builds a short-lived locParser, whose Run walks the lines and gives them to PrivStatement;
 * that stores state in the pass, builds the shader text through PrivCode, or calls Parse again for
 * a nested block. They share one line index, which a nested block or a CODE block leaves on its
 * closing line. Statements of an unexpected form are mostly skipped, while overlong words, bad
 * remap entries and excess nesting fail the whole parse. The remaining code handles ownership of
 * child passes, texture index limits and name lookup.
 */
#include "QR_SurfacePass.h"

#include "QR_Error.h"
#include "QR_Render.h"
#include "QR_SurfaceText.h"

#include "QC_Debug.h"

#include <cstdio>
#include <cstring>

namespace
{
	enum : u32
	{
		PASS_WORD_SIZE = 128, // every scanned word: 127 characters
	};

	struct locNamedValue
	{
		const char* myName;
		s32 myValue;
	};

	// The numbers are the 1-based places in this table. PrivBlend writes 1, 2, 5 and 6 directly
	// for its keywords, so a changed number here needs the same change there.
	const locNamedValue locBlendFactors[] = {{"ZERO", 1}, {"ONE", 2}, {"SRCCOLOR", 3}, {"INVSRCCOLOR", 4},
		{"SRCALPHA", 5}, {"INVSRCALPHA", 6}, {"DSTALPHA", 7}, {"INVDSTALPHA", 8}, {"DSTCOLOR", 9},
		{"INVDSTCOLOR", 10}, {"SRCALPHASAT", 11}};

	// The index is the code, from NEVER at 0 to ALWAYS at 7. PrivAlphaTest stores 7 directly and
	// QR_SurfaceCompareFunc loops over 8 entries, so order and length must stay.
	const char* const locCompareFunctions[] = {"NEVER", "LESS", "EQUAL", "LESSEQUAL", "GREATER", "NOTEQUAL",
		"GREATEREQUAL", "ALWAYS"};

	// SETCONSTANT names without a number: source and register count.
	struct locConstantName
	{
		const char* myName;
		s32 mySource;
		s32 myRegisterCount;
	};

	const locConstantName locConstantNames[] = {{"COLOR", 0, 1}, {"COLORBX2", 1, 1}, {"INVCOLOR", 2, 1},
		{"AMBIENCE", 3, 1}, {"AMB_COLOR", 3, 1}, {"WORLDTOCAMERA33", 5, 3}, {"TO_SUN_VECTOR", 6, 1},
		{"TO_SUN_VECTOR_XZ", 7, 1}, {"TO_SUN_VECTOR_CAMERA_SPACE", 8, 1}, {"SUN_COLOR", 9, 1},
		{"AMB_PLUS_HALF_SUN_COLOR", 20, 1}, {"RIMLIGHT_DATA4X3", 21, 3}, {"SIDESPEC_DATA4X3", 21, 3},
		{"VIEWPORT", 38, 1}};

	// "<prefix><n>" with n from 0 to 15; -1 otherwise.
	s32 locNumbered(const char* aName, const char* aPrefix)
	{
		size_t length = std::strlen(aPrefix);
		if (std::strncmp(aName, aPrefix, length) != 0)
			return -1;
		const char* text = aName + length;
		s32 number = 0;
		// Text after the number is not looked at. CUSTOM3 gives 3 and CUSTOM16 gives -1.
		if (!QR_SurfaceReadInt(text, number) || number < 0 || number > 15)
			return -1;
		return number;
	}

	// Exact, case-sensitive names from the table win over the numbered ones. CUSTOM15 becomes 22 +
	// 15 = 37, just below VIEWPORT's 38. An unmatched name keeps the two values set first, which
	// are the same as COLOR's.
	void locConstantSource(const char* aName, QR_SurfacePassConstant& aConstant)
	{
		aConstant.mySource = 0;
		aConstant.myRegisterCount = 1;
		for (const locConstantName& entry : locConstantNames)
			if (std::strcmp(aName, entry.myName) == 0)
			{
				aConstant.mySource = entry.mySource;
				aConstant.myRegisterCount = entry.myRegisterCount;
				return;
			}
		s32 number = locNumbered(aName, "PIXELOFFSETTEXTURE");
		if (number >= 0)
		{
			aConstant.mySource = 10 + number;
			return;
		}
		number = locNumbered(aName, "CUSTOM");
		if (number >= 0)
			aConstant.mySource = 22 + number;
	}

	// "(a,b,c,d)" of four floats or integers.
	bool locReadFour(const char* aText, f32 aValues[4])
	{
		// Reading through a copy leaves the caller's pointer alone, so PrivConstant can try
		// another form on the same text after a failure. Values read before the failure stay
		// written.
		const char* text = aText;
		if (!QR_SurfaceMatch(text, "("))
			return false;
		for (s32 i = 0; i < 4; ++i)
		{
			if ((i > 0 && !QR_SurfaceMatch(text, ",")) || !QR_SurfaceReadFloat(text, aValues[i]))
				return false;
		}
		return QR_SurfaceMatch(text, ")");
	}

	// Moves the caller's pointer, unlike locReadFour, possibly even when it fails part way.
	// aValues needs room for aCount numbers and is completely filled only when the result is true.
	bool locReadInts(const char*& aText, s32* aValues, s32 aCount)
	{
		if (!QR_SurfaceMatch(aText, "("))
			return false;
		for (s32 i = 0; i < aCount; ++i)
			if ((i > 0 && !QR_SurfaceMatch(aText, ",")) || !QR_SurfaceReadInt(aText, aValues[i]))
				return false;
		return QR_SurfaceMatch(aText, ")");
	}

	// The parse of one block: the pass, where the load stands and the sub-passes
	// collected so far.
	class locParser
	{
	public:
		locParser(const std::vector<std::string>& aLines, QR_SurfacePass* aPass, QR_Surface* aSurface,
			const s32* aTextureKinds, s32 aTextureCount, s32 aDepth)
			: myLines(aLines), myPass(aPass), mySurface(aSurface), myTextureKinds(aTextureKinds),
			  myTextureCount(aTextureCount), myDepth(aDepth) {}

		bool Run(s32& anIndex);

	private:
		bool PrivStatement(s32& anIndex);
		bool PrivBlend(const std::string& aLine);
		bool PrivAlphaTest(const char* aText);
		bool PrivFogColor(const char* aText);
		bool PrivTextureRemap(const std::string& aLine);
		bool PrivDepthBias(const char* aText);
		bool PrivConstant(const char* aText);
		bool PrivCode(s32& anIndex);
		bool PrivRefuse(const char* aWhat, const std::string& aLine);

		// Held by reference, so the line list must outlive the parser. The texture kinds are
		// borrowed in the same way.
		const std::vector<std::string>& myLines;
		QR_SurfacePass* myPass;
		QR_Surface* mySurface;
		const s32* myTextureKinds;
		s32 myTextureCount;
		s32 myDepth;
		// Belongs to the parser until Run has read the whole block; then the pass takes the
		// pointers over, or Run deletes them on failure.
		std::vector<QR_SurfacePass*> mySubPasses;
	};

	// Returns false in every case, so that a statement can log, set the error and fail in a single
	// return. The surface may be null here, the pass may not.
	bool locParser::PrivRefuse(const char* aWhat, const std::string& aLine)
	{
		QC_LOG("Surface %s, pass %s: %s: \"%s\"", mySurface ? mySurface->myName.c_str() : "", myPass->myName.c_str(),
			aWhat, aLine.substr(0, 80).c_str());
		QR_SET_ERROR(5);
		return false;
	}

	bool locParser::Run(s32& anIndex)
	{
		// Skips the header line and the opening brace line after it, without checking the latter.
		s32 i = anIndex + 2;
		const s32 count = s32(myLines.size());
		bool resultFlag = true;
		// PrivStatement receives i by reference. After a nested block it stands on that block's
		// closing brace, so ++i goes on behind it and the inner brace does not end this loop.
		for (; i < count && myLines[size_t(i)] != "}"; ++i)
			if (!PrivStatement(i))
			{
				resultFlag = false;
				break;
			}
		// Without a closing brace the block runs to the end of the list, and the index is held on
		// the last line so that it stays a valid position for the caller.
		anIndex = i < count ? i : count - 1;
		if (!resultFlag)
		{
			// These were never attached to myPass, so nobody else would free them.
			for (QR_SurfacePass* pass : mySubPasses)
				delete pass;
			return false;
		}
		// A PASS0 block fills this same pass and has finished its own Run by now, so its
		// sub-passes come before those collected here.
		for (QR_SurfacePass* pass : mySubPasses)
			myPass->mySubPasses.push_back(pass);
		// Preparation comes last because it needs the finished state. The device data may already
		// exist when a PASS0 block prepared the same pass. Without a renderer the parse still
		// succeeds and leaves the pass unprepared.
		if (myPass->myDeviceData || !QR_Render::ourRenderer)
			return true;
		return QR_Render::ourRenderer->PrepareSurfacePass(mySurface, myPass);
	}

	bool locParser::PrivStatement(s32& anIndex)
	{
		const std::string& line = myLines[size_t(anIndex)];
		const char* text = line.c_str();
		if (QR_SurfaceStartsWith(line, "PASS"))
		{
			// Bounds the recursion through Parse. With the outermost block at depth 0, a block at
			// depth 7 may open one at depth 8, but a further one inside that would be 9 and is
			// refused.
			if (myDepth + 1 > QR_SurfacePass::MAX_NESTING)
				return PrivRefuse("blocks nested too deep", line);
			QR_SurfacePass* pass = myPass;
			if (!QR_SurfaceStartsWith(line, "PASS0"))
			{
				pass = new QR_SurfacePass();
				pass->myName = line.substr(0, QR_SurfacePass::NAME_LENGTH);
				// Stored before parsing, so that a failure inside the nested block still lets Run
				// delete the new pass.
				mySubPasses.push_back(pass);
			}
			if (!QR_SurfacePass::Parse(myLines, anIndex, pass, mySurface, myTextureKinds, myTextureCount, myDepth + 1))
			{
				// A nested parse can also fail because its preparation failed, so the error is set
				// here as well.
				QR_SET_ERROR(5);
				return false;
			}
			return true;
		}
		if (QR_SurfaceStartsWith(line, "BLEND") || QR_SurfaceStartsWith(line, "FADEBLEND"))
			return PrivBlend(line);
		// The tests from here on share one pointer and rely on a failed QR_SurfaceMatch leaving it
		// in place. After a match it stands on the value.
		if (QR_SurfaceMatch(text, "ALPHATEST = "))
			return PrivAlphaTest(text);
		if (QR_SurfaceMatch(text, "ZWRITE = "))
		{
			char word[PASS_WORD_SIZE];
			QR_SurfaceWordResult result = QR_SurfaceReadWord(text, word, PASS_WORD_SIZE);
			if (result == QR_SURFACE_WORD_TOO_LONG)
				return PrivRefuse("word too long", line);
			if (result == QR_SURFACE_WORD_READ)
			{
				if (std::strcmp(word, "DEFAULT") == 0)
					myPass->myDepthWriteMode = 0;
				else if (std::strcmp(word, "ON") == 0)
					myPass->myDepthWriteMode = 1;
				else if (std::strcmp(word, "OFF") == 0)
					myPass->myDepthWriteMode = 2;
			}
			return true;
		}
		if (QR_SurfaceMatch(text, "FOGCOLOR = "))
			return PrivFogColor(text);
		if (QR_SurfaceStartsWithNoCase(line, "TEXTUREREMAP"))
			return PrivTextureRemap(line);
		if (QR_SurfaceMatch(text, "COLORWRITE = "))
		{
			// Read into a local array first, so a malformed list leaves the pass's masks and flag
			// unchanged. Any nonzero number becomes 1.
			s32 masks[4];
			if (std::strncmp(text, "DEFAULT", 7) == 0)
				myPass->myColorWriteDefaultFlag = true;
			else if (locReadInts(text, masks, 4))
			{
				myPass->myColorWriteDefaultFlag = false;
				for (s32 i = 0; i < 4; ++i)
					myPass->myColorWriteMasks[i] = masks[i] != 0 ? 1 : 0;
			}
			return true;
		}
		if (QR_SurfaceMatch(text, "DEPTHBIAS = "))
			return PrivDepthBias(text);
		if (QR_SurfaceMatch(text, "SETCONSTANT["))
			return PrivConstant(text);
		if (QR_SurfaceStartsWith(line, "CODE"))
			return PrivCode(anIndex);
		// An unknown statement is ignored and does not fail the block.
		return true;
	}

	bool locParser::PrivBlend(const std::string& aLine)
	{
		const bool fadeFlag = QR_SurfaceStartsWith(aLine, "FADEBLEND");
		const char* text = aLine.c_str();
		if (!QR_SurfaceMatch(text, fadeFlag ? "FADEBLEND = " : "BLEND = "))
			return true;
		char first[PASS_WORD_SIZE];
		char second[PASS_WORD_SIZE] = "";
		QR_SurfaceWordResult result = QR_SurfaceReadWord(text, first, PASS_WORD_SIZE);
		// Only an overlong second word is an error. A missing one is accepted, since OFF, ADD and
		// ALPHABLEND stand alone.
		if (result == QR_SURFACE_WORD_READ)
			result = QR_SurfaceReadWord(text, second, PASS_WORD_SIZE) == QR_SURFACE_WORD_TOO_LONG ? QR_SURFACE_WORD_TOO_LONG
																							 : result;
		if (result == QR_SURFACE_WORD_TOO_LONG)
			return PrivRefuse("word too long", aLine);
		if (result == QR_SURFACE_WORD_NONE)
			return true;
		s32 source = 0;
		s32 destination = 0;
		// The pairs use the codes of locBlendFactors: OFF is ONE and ZERO, ADD is ONE and ONE,
		// ALPHABLEND is SRCALPHA and INVSRCALPHA. Other words are looked up one by one, so
		// SRCALPHA ONE gives 5 and 2. The keywords are case-sensitive, the factor names are not.
		if (std::strcmp(first, "OFF") == 0)
			source = 2, destination = 1;
		else if (std::strcmp(first, "ADD") == 0)
			source = 2, destination = 2;
		else if (std::strcmp(first, "ALPHABLEND") == 0)
			source = 5, destination = 6;
		else
		{
			source = QR_SurfaceBlendFactor(first);
			destination = QR_SurfaceBlendFactor(second);
		}
		if (fadeFlag)
		{
			myPass->myFadeBlendFlag = true;
			myPass->myFadeSourceBlend = source;
			myPass->myFadeDestinationBlend = destination;
		}
		else
		{
			myPass->mySourceBlend = source;
			myPass->myDestinationBlend = destination;
		}
		return true;
	}

	bool locParser::PrivAlphaTest(const char* aText)
	{
		const char* text = aText;
		char function[PASS_WORD_SIZE];
		char reference[PASS_WORD_SIZE] = "";
		QR_SurfaceWordResult result = QR_SurfaceReadWord(text, function, PASS_WORD_SIZE);
		if (result == QR_SURFACE_WORD_READ && QR_SurfaceReadWord(text, reference, PASS_WORD_SIZE) == QR_SURFACE_WORD_TOO_LONG)
			result = QR_SURFACE_WORD_TOO_LONG;
		if (result == QR_SURFACE_WORD_TOO_LONG)
			return PrivRefuse("word too long", aText);
		if (result == QR_SURFACE_WORD_NONE)
			return true;
		// OFF is not in the table of compare functions, so it is mapped here to ALWAYS, under
		// which each pixel passes. The stored reference value is left as it was.
		if (std::strcmp(function, "OFF") == 0 || std::strcmp(function, "ALWAYS") == 0)
		{
			myPass->myAlphaCompareFunction = 7;
			return true;
		}
		// GREATER 128, for example, stores function 4 and reference 128.
		myPass->myAlphaCompareFunction = QR_SurfaceCompareFunc(function);
		// Without a reference value the test compares against 0.
		const char* referenceText = reference;
		s32 value = 0;
		myPass->myAlphaReference = QR_SurfaceReadInt(referenceText, value) ? value : 0;
		return true;
	}

	bool locParser::PrivFogColor(const char* aText)
	{
		if (*aText == 0)
			return true;
		// Must come before the hexadecimal reading below, which would take the leading DEFA of
		// this word as the number 0xDEFA.
		if (std::strcmp(aText, "DEFAULT") == 0)
		{
			myPass->myFogOverrideFlag = false;
			return true;
		}
		myPass->myFogOverrideFlag = true;
		const char* text = aText;
		s32 rgb[3];
		if (locReadInts(text, rgb, 3))
		{
			// Red and green are packed first, then moved up to make room for blue: (255,128,0)
			// gives 0xFF80 and then 0xFF8000.
			u32 redGreen = (u32(rgb[0]) << 8 | u32(rgb[1])) & 0xffffffu;
			myPass->myFogColor = redGreen << 8 | u32(rgb[2]);
		}
		else
			myPass->myFogColor = u32(std::strtoul(aText, nullptr, 16));
		return true;
	}

	bool locParser::PrivTextureRemap(const std::string& aLine)
	{
		// The flag is raised before the list is read. If the list is malformed the remap stays
		// empty, and PrivCode then declares no samplers.
		myPass->myRemapFlag = true;
		myPass->myTextureRemap.clear();
		const char* text = aLine.c_str();
		char inside[1024];
		if (!QR_SurfaceMatch(text, "TEXTUREREMAP = (")
			|| QR_SurfaceReadUntil(text, ')', inside, sizeof(inside)) != QR_SURFACE_WORD_READ)
			return true;
		for (const char* piece = inside;;)
		{
			// An entry that is not a number counts as slot 0.
			s32 slot = 0;
			const char* number = piece;
			if (!QR_SurfaceReadInt(number, slot))
				slot = 0;
			// PrivCode indexes myTextureKinds with these entries, so each must lie below
			// myTextureCount. For (2,0) at least three default textures are needed; sampler 0 then
			// reads slot 2 and sampler 1 reads slot 0.
			if (slot < 0 || slot >= myTextureCount)
				return PrivRefuse("remap entry names no default texture", aLine);
			myPass->myTextureRemap.push_back(slot);
			piece = std::strchr(piece, ',');
			if (!piece)
				break;
			++piece;
		}
		return true;
	}

	bool locParser::PrivDepthBias(const char* aText)
	{
		if (std::strncmp(aText, "DEFAULT", 7) == 0)
		{
			myPass->myDepthBiasDefaultFlag = true;
			return true;
		}
		const char* text = aText;
		char parts[2][PASS_WORD_SIZE];
		if (!QR_SurfaceMatch(text, "("))
			return true;
		// QR_SurfaceReadUntil stops in front of the delimiter, which is why the comma is matched
		// separately.
		QR_SurfaceWordResult result = QR_SurfaceReadUntil(text, ',', parts[0], PASS_WORD_SIZE);
		if (result == QR_SURFACE_WORD_READ && QR_SurfaceMatch(text, ","))
			result = QR_SurfaceReadUntil(text, ')', parts[1], PASS_WORD_SIZE);
		if (result == QR_SURFACE_WORD_TOO_LONG)
			return PrivRefuse("value too long", aText);
		if (result != QR_SURFACE_WORD_READ)
			return true;
		// Reached only with both parts read, so a malformed pair leaves the earlier bias and flag
		// in force.
		myPass->myDepthBiasDefaultFlag = false;
		const f32 standard[2] = {-0.001f, -2.0f};
		f32* targets[2] = {&myPass->myDepthBias, &myPass->mySlopeScaledDepthBias};
		// The parts are independent: (STANDARD,0.5) gives a bias of -0.001 and a slope of 0.5.
		// Trimming allows blanks around them, and a part that is no number becomes 0.
		for (s32 i = 0; i < 2; ++i)
		{
			std::string part = QR_SurfaceTrim(parts[i]);
			const char* value = part.c_str();
			if (part == "STANDARD")
				*targets[i] = standard[i];
			else if (!QR_SurfaceReadFloat(value, *targets[i]))
				*targets[i] = 0.0f;
		}
		return true;
	}

	bool locParser::PrivConstant(const char* aText)
	{
		const char* text = aText;
		QR_SurfacePassConstant constant;
		if (!QR_SurfaceReadInt(text, constant.myFirstRegister) || !QR_SurfaceMatch(text, "] = "))
			return true;
		// The explicit form is tried first. It takes no scale, as the function returns before
		// looking for one.
		if (locReadFour(text, constant.myValue))
		{
			constant.mySource = 4;
			myPass->myConstants.push_back(constant);
			return true;
		}
		char name[PASS_WORD_SIZE];
		QR_SurfaceWordResult result = QR_SurfaceReadWord(text, name, PASS_WORD_SIZE);
		if (result == QR_SURFACE_WORD_TOO_LONG)
			return PrivRefuse("word too long", aText);
		if (result == QR_SURFACE_WORD_NONE)
			return true;
		locConstantSource(name, constant);
		if (QR_SurfaceMatch(text, " * "))
		{
			f32 scale = 1.0f;
			// Four separate factors are tried before a single one, which is copied to all
			// components. If neither can be read as written, the constant is still added.
			if (!locReadFour(text, constant.myScale) && QR_SurfaceReadFloat(text, scale))
				for (f32& component : constant.myScale)
					component = scale;
		}
		myPass->myConstants.push_back(constant);
		return true;
	}

	// Builds the shader text from generated declarations and the block's lines. The declarations
	// come from the constants and the remap known at this moment, so SETCONSTANT and TEXTUREREMAP
	// lines have to stand before CODE to be included.
	bool locParser::PrivCode(s32& anIndex)
	{
		const s32 count = s32(myLines.size());
		s32 i = anIndex + 2;
		std::string body;
		std::string header;
		if (i < count && QR_SurfaceStartsWith(myLines[size_t(i)], "HLSL"))
		{
			myPass->myHLSLFlag = 1;
			char profile[PASS_WORD_SIZE] = "";
			char entry[PASS_WORD_SIZE] = "";
			const char* text = myLines[size_t(i)].c_str();
			char kind[PASS_WORD_SIZE];
			QR_SurfaceWordResult result = QR_SurfaceReadUntil(text, '(', kind, PASS_WORD_SIZE);
			if (result == QR_SURFACE_WORD_READ && QR_SurfaceMatch(text, "("))
			{
				result = QR_SurfaceReadUntil(text, ',', profile, PASS_WORD_SIZE);
				if (result == QR_SURFACE_WORD_READ && QR_SurfaceMatch(text, ","))
					result = QR_SurfaceReadUntil(text, ')', entry, PASS_WORD_SIZE);
			}
			if (result == QR_SURFACE_WORD_TOO_LONG)
				return PrivRefuse("word too long", myLines[size_t(i)]);
			// An empty profile or entry name gets a default.
			myPass->myShaderProfile = profile[0] ? QR_SurfaceTrim(profile) : "PS_2_0";
			myPass->myEntryPoint = entry[0] ? QR_SurfaceTrim(entry) : "MAIN";
			++i;

			char declaration[96];
			bool registerZeroFlag = false;
			// Register 0 is declared even when no constant starts there, so HLSL code can name
			// setConstant0 in either case. When one does start there, the loop below declares it,
			// and a second declaration would clash.
			for (const QR_SurfacePassConstant& constant : myPass->myConstants)
				registerZeroFlag = registerZeroFlag || constant.myFirstRegister == 0;
			if (!registerZeroFlag)
				header += "float4 setConstant0 : register(c0);\n";
			// A constant may span several registers: WORLDTOCAMERA33 at register 4 declares
			// setConstant4, setConstant5 and setConstant6.
			for (const QR_SurfacePassConstant& constant : myPass->myConstants)
				for (s32 r = 0; r < constant.myRegisterCount; ++r)
				{
					s32 reg = constant.myFirstRegister + r;
					std::snprintf(declaration, sizeof(declaration), "float4 setConstant%d : register(c%d);\n", reg, reg);
					header += declaration;
				}
			const s32 samplers = myPass->myRemapFlag ? s32(myPass->myTextureRemap.size()) : myTextureCount;
			for (s32 sampler = 0; sampler < samplers; ++sampler)
			{
				// The sampler keeps its own number while its type follows the slot it reads. With
				// the remap (2,0) and a cube map in slot 2, sampler0 is declared as samplerCUBE.
				s32 slot = myPass->myRemapFlag ? myPass->myTextureRemap[size_t(sampler)] : sampler;
				const bool cubeFlag = myTextureKinds[slot] == QR_TEXTURE_KIND_CUBEMAP;
				std::snprintf(declaration, sizeof(declaration), "sampler%s sampler%d : register(s%d);\n",
					cubeFlag ? "CUBE" : "2D", sampler, sampler);
				header += declaration;
			}
		}
		else if (i < count && !QR_SurfaceStartsWith(myLines[size_t(i)], "}"))
		{
			// In assembler code the version line serves as the profile and also stays in the
			// source. A block that closes at once skips this and gets an empty body.
			myPass->myShaderProfile = myLines[size_t(i)];
			body += myLines[size_t(i)] + "\n";
			++i;
		}
		// Counts the opening brace skipped above. Only braces at the start of a line are counted,
		// so code must put its braces there; inner pairs are kept in the body and the final
		// closing one is not.
		s32 depth = 1;
		for (; i < count; ++i)
		{
			const std::string& line = myLines[size_t(i)];
			if (QR_SurfaceStartsWith(line, "{"))
				++depth;
			else if (QR_SurfaceStartsWith(line, "}") && --depth == 0)
				break;
			body += line + "\n";
		}
		anIndex = i < count ? i : count - 1;
		myPass->myShaderSource = "// " + (mySurface ? mySurface->myName : std::string()) + " " + myPass->myName + "\r\n"
			+ header + body;
		return true;
	}

	u32 locMaxRemap(const QR_SurfacePass* aPass)
	{
		u32 largest = 0;
		for (s32 slot : aPass->myTextureRemap)
			largest = u32(slot) > largest ? u32(slot) : largest;
		return largest;
	}
}

bool QR_SurfacePass::Parse(const std::vector<std::string>& aLines, s32& anIndex, QR_SurfacePass* aPass,
	QR_Surface* aSurface, const s32* aTextureKinds, s32 aTextureCount, s32 aDepth)
{
	locParser parser(aLines, aPass, aSurface, aTextureKinds, aTextureCount, aDepth);
	return parser.Run(anIndex);
}

// Deleting a child runs its destructor and so this method again, down the whole tree. Pointers and
// lists are emptied, so a second call, such as the destructor's after TakeFrom, finds nothing to
// delete. myDeviceData is left untouched.
void QR_SurfacePass::Free()
{
	myTextureRemap.clear();
	myRemapFlag = false;
	for (QR_SurfacePass* pass : mySubPasses)
		delete pass;
	mySubPasses.clear();
	for (QR_SurfacePass*& variant : myLightVariants)
	{
		delete variant;
		variant = nullptr;
	}
	myConstants.clear();
	myShaderProfile.clear();
	myEntryPoint.clear();
	myShaderSource.clear();
}

// aSource must be another pass, since the first step empties this one. The source object itself is
// not deleted and stays with its owner.
void QR_SurfacePass::TakeFrom(QR_SurfacePass* aSource)
{
	Free();
	myName = aSource->myName;
	myAlphaTestFlag = aSource->myAlphaTestFlag;
	myFadeBlendFlag = aSource->myFadeBlendFlag;
	myFogOverrideFlag = aSource->myFogOverrideFlag;
	myAlphaReference = aSource->myAlphaReference;
	myDepthWriteMode = aSource->myDepthWriteMode;
	myFogColor = aSource->myFogColor;
	myRemapFlag = aSource->myRemapFlag;
	myTextureRemap.swap(aSource->myTextureRemap);
	mySourceBlend = aSource->mySourceBlend;
	myDestinationBlend = aSource->myDestinationBlend;
	myFadeSourceBlend = aSource->myFadeSourceBlend;
	myFadeDestinationBlend = aSource->myFadeDestinationBlend;
	myAlphaCompareFunction = aSource->myAlphaCompareFunction;
	myColorWriteDefaultFlag = aSource->myColorWriteDefaultFlag;
	std::memcpy(myColorWriteMasks, aSource->myColorWriteMasks, sizeof(myColorWriteMasks));
	myDepthBiasDefaultFlag = aSource->myDepthBiasDefaultFlag;
	myDepthBias = aSource->myDepthBias;
	mySlopeScaledDepthBias = aSource->mySlopeScaledDepthBias;
	myHLSLFlag = aSource->myHLSLFlag;
	myShaderProfile = aSource->myShaderProfile;
	myEntryPoint = aSource->myEntryPoint;
	myShaderSource = aSource->myShaderSource;
	myConstants = aSource->myConstants;
	for (s32 type = 0; type < QR_LIGHT_TYPES; ++type)
	{
		myLightVariants[type] = aSource->myLightVariants[type];
		// Cleared so that the source's Free below does not delete the variants this pass now owns.
		aSource->myLightVariants[type] = nullptr;
	}
	// This pass's list is empty after Free, so the swap leaves the source without children.
	mySubPasses.swap(aSource->mySubPasses);
	// Overwrites the old pointer, so this pass's own device data must have been released before
	// the call.
	myDeviceData = aSource->myDeviceData;
	aSource->myDeviceData = nullptr;
	aSource->Free();
}

// Descends through the variants by recursion. With a remap of (0,3) here and (5) in a variant the
// result is 5. A result of 0 can mean no remap or one that names only slot 0.
u32 QR_SurfacePass::GetMaxTextureIndex(const QR_SurfacePass* aPass)
{
	u32 largest = locMaxRemap(aPass);
	for (const QR_SurfacePass* variant : aPass->myLightVariants)
		if (variant)
		{
			u32 index = GetMaxTextureIndex(variant);
			largest = index > largest ? index : largest;
		}
	return largest;
}

u32 QR_SurfacePass::GetMaxTextureIndexDeep(const QR_SurfacePass* aPass)
{
	u32 largest = GetMaxTextureIndex(aPass);
	for (const QR_SurfacePass* sub : aPass->mySubPasses)
	{
		u32 index = GetMaxTextureIndex(sub);
		largest = index > largest ? index : largest;
	}
	return largest;
}

void QR_SurfaceExtractBlock(std::vector<std::string>& aBlockOut, const std::vector<std::string>& aLines, s32& anIndex)
{
	aBlockOut.clear();
	const s32 count = s32(aLines.size());
	s32 i = anIndex;
	s32 depth = 0;
	bool openedFlag = false;
	for (; i < count; ++i)
	{
		const std::string& line = aLines[size_t(i)];
		aBlockOut.push_back(line);
		// The header line is copied without being checked for braces.
		if (i == anIndex)
			continue;
		if (QR_SurfaceStartsWith(line, "{"))
		{
			++depth;
			openedFlag = true;
		}
		else if (QR_SurfaceStartsWith(line, "}") && openedFlag && --depth == 0)
		{
			// Steps past the closing line, because break skips the loop's own increment.
			// QR_SurfacePass::Parse, in contrast, ends on that line. An unclosed block is copied
			// to the end of the list.
			++i;
			break;
		}
	}
	anIndex = i;
}

s32 QR_SurfaceBlendFactor(const char* aName)
{
	for (const locNamedValue& entry : locBlendFactors)
		if (QC_EqualsNoCase(aName, entry.myName))
			return entry.myValue;
	return 0;
}

s32 QR_SurfaceCompareFunc(const char* aName)
{
	for (s32 i = 0; i < 8; ++i)
		if (QC_EqualsNoCase(aName, locCompareFunctions[i]))
			return i;
	return -1;
}

s32 QR_SurfaceCompareFunc1(const char* aName)
{
	return QR_SurfaceCompareFunc(aName) + 1;
}
