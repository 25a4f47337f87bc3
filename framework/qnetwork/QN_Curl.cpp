/*
 * Opens libcurl with dlopen and fills one function pointer per name in QN_CURL_FUNCTIONS; a single
 * missing symbol fails the whole load.
 */
#include "QN_Curl.h"

#include "QC_Debug.h"

#include <dlfcn.h>

namespace
{
	// The soname of the version the header declares.
	const char* const ourCurlLibrary = "libcurl.so.4";
}

const QN_Curl* QN_Curl::Get()
{
	static QN_Curl ourFunctions;
	// Initialised once, with concurrent first callers waiting for it; a failed load is remembered
	// and not tried again.
	static const bool ourLoadedFlag = ourFunctions.PrivLoad();
	return ourLoadedFlag ? &ourFunctions : nullptr;
}

bool QN_Curl::PrivLoad()
{
	void* library = dlopen(ourCurlLibrary, RTLD_NOW | RTLD_LOCAL);
	if (!library)
	{
		QC_ERROR("QN_Curl: cannot load '%s': %s", ourCurlLibrary, dlerror());
		return false;
	}
#define QN_CURL_LOAD(aName) \
	aName = reinterpret_cast<decltype(aName)>(dlsym(library, #aName)); \
	if (!aName) \
	{ \
		QC_ERROR("QN_Curl: '%s' has no function '%s'", ourCurlLibrary, #aName); \
		return false; \
	}
	QN_CURL_FUNCTIONS(QN_CURL_LOAD)
#undef QN_CURL_LOAD
	return true;
}
