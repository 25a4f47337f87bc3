/*
 * Opens the five libraries with dlopen and fills one table of function pointers with dlsym. Table
 * and outcome are function-local statics, so the load runs once. A failure is kept too: later
 * calls return null without another try.
 */
#include "QG_FFmpeg.h"

#include "QC_Debug.h"

#include <dlfcn.h>

namespace
{
	// The values index ourLibraryNames, so both lists keep one order; QG_FFMPEG_FUNCTIONS passes
	// them as its first argument.
	enum QG_FFmpegLibrary
	{
		UTIL,
		RESAMPLE,
		SCALE,
		CODEC,
		FORMAT,
		LIBRARY_COUNT
	};

	// The sonames of the versions the headers declare, in the order they
	// load (each after those it needs).
	const char* const ourLibraryNames[LIBRARY_COUNT] = {
		"libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
		"libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
		"libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
		"libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
		"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
	};
}

const QG_FFmpeg* QG_FFmpeg::Get()
{
	static QG_FFmpeg ourFunctions;
	static const bool ourLoadedFlag = ourFunctions.PrivLoad();
	return ourLoadedFlag ? &ourFunctions : nullptr;
}

bool QG_FFmpeg::PrivLoad()
{
	void* libraries[LIBRARY_COUNT] = {};
	for (s32 i = 0; i < LIBRARY_COUNT; ++i)
	{
		// RTLD_NOW makes an unresolved symbol fail here, where it is logged, rather than at a
		// later call.
		libraries[i] = dlopen(ourLibraryNames[i], RTLD_NOW | RTLD_LOCAL);
		if (!libraries[i])
		{
			QC_ERROR("QG_FFmpeg: cannot load '%s': %s", ourLibraryNames[i], dlerror());
			return false;
		}
	}
#define QG_FFMPEG_LOAD(aLibrary, aName) \
	aName = reinterpret_cast<decltype(aName)>(dlsym(libraries[aLibrary], #aName)); \
	if (!aName) \
	{ \
		QC_ERROR("QG_FFmpeg: '%s' has no function '%s'", ourLibraryNames[aLibrary], #aName); \
		return false; \
	}
	QG_FFMPEG_FUNCTIONS(QG_FFMPEG_LOAD)
#undef QG_FFMPEG_LOAD
	return true;
}
