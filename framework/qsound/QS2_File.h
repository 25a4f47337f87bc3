// QS2_File: one sound file (WAV or MP3) shared by name, held in memory or
// streamed. Names are kept with slashes for backslashes, in lower case, cut
// to 1023 characters; the map of files and the in-memory total are guarded by
// the file lock.
#pragma once

#include "QC_Types.h"

class QC_WBuffer;

class QS2_File
{
public:
	enum Type : u32
	{
		TYPE_WAV = 0,
		TYPE_MP3 = 2,
	};
	enum : u32
	{
		NAME_LENGTH = 1023,
		MP3_MEMORY_LIMIT = 32768,
		DEFAULT_WAV_MEMORY_LIMIT = 512000,
	};

	// The file of that name with one more reference, or a new one; null
	// (logged) when it is not found, empty, too large, neither ".wav" nor
	// ".mp3", or cannot be read. With supplied bytes, they are its content.
	static QS2_File* GetOrCreate(const char* aName, const void* aSuppliedData, u32 aSuppliedSize);
	void Release();

	// Forgets every file's decoded buffer (the back end that made them is
	// going); the next play decodes again.
	static void ForgetDecodedBuffers();
	static void DebugDumpFiles();
	// "SoundStats: ..." into aOut (aCapacity bytes).
	static void FormatStats(char* aOut, u32 aCapacity);
	static u64 GetBytesInMemory();
	static u32 GetFileCount();

	// Loads a file that is not streamed and has no data (its first play
	// after a failed load). False when it cannot be read.
	bool LoadIntoMemory();

	s32 myReferenceCount;
	f32 myDuration;
	u8* myData;
	u32 mySize;
	bool myStreamedFlag;
	bool mySuppliedFlag;
	char* myName;
	Type myType;
	// The back end's decoded buffer of an in-memory file (0 until the first
	// play), its rate and channels; freed with the file.
	u32 myDecodedBuffer;
	u32 myDecodedRate;
	u32 myDecodedChannels;

	// Files at or above these sizes stream.
	static u32 ourWavMemoryLimit;
	static u32 ourMp3MemoryLimit;

private:
	QS2_File();
	~QS2_File();
};
