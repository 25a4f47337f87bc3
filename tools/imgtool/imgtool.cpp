// imgtool: reads any image the engine reads and writes it in the formats the
// engine writes, through the engine's own loaders and savers.
//
//   imgtool info INPUT [--bits B] [--width W] [--height H]
//       prints "BITS WIDTH HEIGHT" of the loaded image
//   imgtool convert INPUT OUTPUT [--bits B] [--width W] [--height H]
//       the output format follows OUTPUT's extension: any format of the
//       image factory, or ".bmp" (written as 24 bits, upright)
//
// --bits, --width and --height are given to the loader (headerless RAW and
// R32 files need them) and the loaded image is converted and scaled to them;
// -1 or absence keeps what the file has. Exit status: 0 done, 1 the input
// could not be read or the output not written, 2 wrong usage.
#include "QC_Ascii.h"
#include "QC_BMPSaver.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QF_File.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
	enum : int
	{
		EXIT_DONE = 0,
		EXIT_FAILED = 1,
		EXIT_USAGE = 2,
	};

	int Usage()
	{
		std::fputs("usage: imgtool info INPUT [--bits B] [--width W] [--height H]\n"
				   "       imgtool convert INPUT OUTPUT [--bits B] [--width W] [--height H]\n",
			stderr);
		return EXIT_USAGE;
	}

	bool ParseNumber(const char* aText, s32& aValue)
	{
		char* end = nullptr;
		long value = std::strtol(aText, &end, 10);
		if (!aText[0] || *end || value < -1 || value > 0x7FFFFFFF)
			return false;
		aValue = s32(value);
		return true;
	}

	QC_Image* LoadInput(const char* aPath, s32 aBits, s32 aWidth, s32 aHeight)
	{
		QC_Image* image = QC_ImageFactory::LoadImage(aPath, aBits, aWidth, aHeight);
		if (!image)
		{
			std::fprintf(stderr, "imgtool: cannot read '%s': %s\n", aPath,
				QC_ImageFactory::GetErrorText(QC_ImageFactory::GetLastError()));
		}
		return image;
	}

	// A BMP file shows its first row at the bottom: the rows are written
	// from a flipped 24-bit copy so that the picture stands upright.
	bool SaveBmp(const char* aPath, const QC_Image* anImage)
	{
		QC_Image* copy = QC_Image::Clone(anImage);
		bool savedFlag = copy && copy->ConvertTo(24);
		if (savedFlag)
		{
			copy->FlipVertical();
			QC_BMPSaver saver;
			savedFlag = saver.Save(aPath, copy, nullptr);
			if (!savedFlag)
				std::fprintf(stderr, "imgtool: cannot write '%s': %s\n", aPath, QC_ImageFactory::GetErrorText(saver.GetLastError()));
		}
		QC_Image::Delete(copy);
		return savedFlag;
	}

	int Convert(const char* anInput, const char* anOutput, s32 aBits, s32 aWidth, s32 aHeight)
	{
		QC_Image* image = LoadInput(anInput, aBits, aWidth, aHeight);
		if (!image)
			return EXIT_FAILED;
		bool savedFlag;
		const char* extension = QF_File::GetExtension(anOutput);
		if (QC_EqualsNoCase(extension, "bmp"))
		{
			savedFlag = SaveBmp(anOutput, image);
		}
		else
		{
			savedFlag = QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), anOutput, image, -1);
			if (!savedFlag)
				std::fprintf(stderr, "imgtool: cannot write '%s': %s\n", anOutput,
					QC_ImageFactory::GetErrorText(QC_ImageFactory::GetLastError()));
		}
		QC_Image::Delete(image);
		return savedFlag ? EXIT_DONE : EXIT_FAILED;
	}

	int Info(const char* anInput, s32 aBits, s32 aWidth, s32 aHeight)
	{
		QC_Image* image = LoadInput(anInput, aBits, aWidth, aHeight);
		if (!image)
			return EXIT_FAILED;
		std::printf("%u %d %d\n", image->myBitsPerPixel, image->myWidth, image->myHeight);
		QC_Image::Delete(image);
		return std::fflush(stdout) == 0 ? EXIT_DONE : EXIT_FAILED;
	}
}

int main(int aCount, char** aArguments)
{
	std::vector<const char*> arguments;
	s32 bits = -1;
	s32 width = -1;
	s32 height = -1;
	for (int i = 1; i < aCount; ++i)
	{
		s32* option = nullptr;
		if (!std::strcmp(aArguments[i], "--bits"))
			option = &bits;
		else if (!std::strcmp(aArguments[i], "--width"))
			option = &width;
		else if (!std::strcmp(aArguments[i], "--height"))
			option = &height;
		if (!option)
		{
			arguments.push_back(aArguments[i]);
			continue;
		}
		if (i + 1 >= aCount || !ParseNumber(aArguments[i + 1], *option))
			return Usage();
		++i;
	}
	if (!QC_ImageFactory::Create())
	{
		std::fputs("imgtool: the image formats could not be registered\n", stderr);
		return EXIT_FAILED;
	}
	int result;
	if (arguments.size() == 2 && !std::strcmp(arguments[0], "info"))
		result = Info(arguments[1], bits, width, height);
	else if (arguments.size() == 3 && !std::strcmp(arguments[0], "convert"))
		result = Convert(arguments[1], arguments[2], bits, width, height);
	else
		result = Usage();
	QC_ImageFactory::Destroy();
	return result;
}
