// QC_DDSSaver: the image factory's saver for ".dds" files. It writes the DDS
// file itself (layout in QC_DDSFormat.h, one level), compressing with
// libsquish; no outside program is run.
//
// Options (words separated by blanks; the image's depth chooses when none
// are given):
//
//   option  | format                                   | default for
//   --------+------------------------------------------+----------------
//   -a8     | uncompressed 8-bit alpha (the grey value) | 8 bits "-a8"
//   -u555   | uncompressed X1R5G5B5                    | 16 bits "-u555"
//   dxt1c   | DXT1, opaque                             | 24 bits "-24 dxt1c"
//   dxt5    | DXT5                                     | 32 bits "-32 dxt5"
//   dxt3    | DXT3 (also "-dxt3", Convert's default)   |
//
// "-24" and "-32" name the source depth and are accepted; the image is
// converted to what the format stores. The caller's image is only read.
//
// Error codes (per thread): 1 the folder or the file cannot be made or
// written; 3 an unknown option; 6 the image cannot be converted.
#pragma once

#include "QC_IImageSaver.h"

class QC_Image;

class QC_DDSSaver : public QC_IImageSaver
{
public:
	const char* const* GetExtensions(s32& aCountOut) const override;
	// aOptions: null for the default of the image's depth.
	[[nodiscard]] bool Save(const char* aPath, QC_Image* anImage, const char* aOptions) override;
	s32 GetLastError() const override;

	// Reads any image the factory reads from anInputPath and writes it as a
	// DDS file; null options mean "-dxt3". Sets this class's code.
	[[nodiscard]] static bool Convert(const char* anOutputPath, const char* anInputPath, const char* aOptions);
	// The options used for an image of aBitsPerPixel when none are given.
	static const char* GetDefaultOptions(u32 aBitsPerPixel);

private:
	static bool PrivWrite(const char* aPath, const QC_Image* anImage, const char* aOptions);

	static thread_local s32 ourLastError;
};
