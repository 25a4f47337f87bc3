/*
 * Compiles HLSL to GLSL through SPIR-V and keeps both results in the renderer's shader cache.
 * Compile first tries the cached entry, which BridgeReadEntry accepts only as a whole, and
 * otherwise runs the tools and stores what BridgeWriteEntry packs. Reader and writer must agree on
 * the byte layout.
 */
#include "QR_GlShaderBridge.h"

#include "QC_ByteReader.h"
#include "QR_GlShaderCompiler.h"
#include "QR_Render.h"

#include <cstring>
#include <vector>

namespace
{
	const char theBridgeMagic[4] = {'T', 'G', 'L', '1'};

	// The cached GLSL when the entry is whole and its module validates.
	bool BridgeReadEntry(const u8* aData, u32 aSize, std::string& aGlslOut)
	{
		QC_ByteReader reader(aData, aSize);
		char magic[4] = {};
		if (!reader.ReadBytes(magic, 4) || std::memcmp(magic, theBridgeMagic, 4) != 0)
			return false;
		const u32 wordCount = reader.ReadU32LE();
		// Dividing avoids the overflow of wordCount * 4: a count of 0x40000001 would wrap to 4
		// bytes and pass. It also bounds the allocation below by the entry's real size.
		if (reader.HasFailed() || wordCount == 0 || wordCount > reader.GetRemaining() / 4)
			return false;
		std::vector<u32> words(wordCount);
		for (u32& word : words)
			word = reader.ReadU32LE();
		const u32 length = reader.ReadU32LE();
		const u8* text = reader.Take(length);
		// Leftover bytes are refused as well as missing ones, so the two lengths must account for
		// the entry exactly.
		if (reader.HasFailed() || !text || reader.GetRemaining() != 0)
			return false;
		std::string messages;
		if (!QR_GlShaderCompiler::ValidateSpirv(words.data(), words.size(), messages))
			return false;
		aGlslOut.assign(reinterpret_cast<const char*>(text), length);
		return true;
	}

	std::vector<u8> BridgeWriteEntry(const std::vector<u32>& aWords, const std::string& aGlsl)
	{
		// The 12 bytes are the magic and the two length fields; 100 words and 500 bytes of GLSL
		// make 912.
		std::vector<u8> bytes(12 + aWords.size() * 4 + aGlsl.size());
		u8* at = bytes.data();
		std::memcpy(at, theBridgeMagic, 4);
		QC_StoreU32LE(at + 4, u32(aWords.size()));
		at += 8;
		for (u32 word : aWords)
		{
			QC_StoreU32LE(at, word);
			at += 4;
		}
		QC_StoreU32LE(at, u32(aGlsl.size()));
		std::memcpy(at + 4, aGlsl.data(), aGlsl.size());
		return bytes;
	}
}

bool QR_GlShaderBridge::Compile(QR_Render& aRender, const char* aSource, QR_GlShaderStage aStage,
	const char* aGroup, std::string& aGlslOut, std::string& aMessagesOut)
{
	u8* cached = nullptr;
	u32 cachedSize = 0;
	if (aRender.ShaderCache_Read(aSource, &cached, &cachedSize, aGroup))
	{
		const bool usableFlag = BridgeReadEntry(cached, cachedSize, aGlslOut);
		// The buffer belongs to this function after a successful read and is freed before either
		// outcome is handled.
		delete[] cached;
		if (usableFlag)
			return true;
		aRender.ShaderCache_DeleteEntry(aSource, aGroup);
	}
	// Counted before the tools run, so failed compiles are included.
	++ourCompileCount;
	std::vector<u32> words;
	if (!QR_GlShaderCompiler::CompileHlsl(aSource, aStage, "main", words, aMessagesOut)
		|| !QR_GlShaderCompiler::ValidateSpirv(words.data(), words.size(), aMessagesOut)
		|| !QR_GlShaderCompiler::TranslateSpirv(words.data(), words.size(), aGlslOut, aMessagesOut))
		return false;
	// Reached only when all three steps succeeded; a failing source leaves no entry and is
	// compiled again next time.
	const std::vector<u8> entry = BridgeWriteEntry(words, aGlslOut);
	aRender.ShaderCache_Write(aSource, entry.data(), u32(entry.size()), aGroup);
	return true;
}
