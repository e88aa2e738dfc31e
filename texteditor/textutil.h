// Text helpers shared by the editing commands: tabs, columns, numbers, comparisons,
// byte moves and file-name text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "texteditor/editor.h"

namespace tavlo {

// Tab expansion and compression with physical tab width w.
u16 ExpandLine(const u8* text, u16 length, u8* out, u16 room, bool expand, u16 w);
u16 CompressLine(u8* text, u16 length, u16 w);
u16 TrimmedLength(const u8* text, u16 length);
// Screen column of the n-th byte of a stored line, and the byte under a cursor column.
u16 IndexToColumn(const u8* stored, u16 storedLength, u16 n, bool expand, u16 w);
u16 ColumnToIndex(const u8* stored, u16 storedLength, u16 column, bool expand, u16 w);

// The cursor line of the editor.
u8 CharAtCursor(const Editor& ed);
u8 IsBlankAtCursor(const Editor& ed);
u8 IsWordChar(const Editor& ed);
u8 SkipToBlank(Editor& ed);
u8 SkipBlanks(Editor& ed);
u16 FirstNonblank(const Editor& ed);
u8 FindNonblankAbove(Editor& ed);
u8 FindNonblankBelow(Editor& ed);

s16 ParseNumber(const char* text);
void NumberToText(u16 value, char* buffer);
void NumberToTextBase(u16 value, char* buffer, u16 base);
void TwoDigits(u16 value, char* buffer);
u8 ToLowerChar(u8 c);
u8 ToUpperChar(u8 c);
void LowerText(u8* text, std::size_t count);
void UpperText(u8* text, std::size_t count);
void LowerString(char* text);
void FlipText(u8* text, std::size_t count);
int CompareText(const u8* a, std::size_t la, const u8* b, std::size_t lb);
int CompareTextNoCase(const u8* a, std::size_t la, const u8* b, std::size_t lb);
int CompareName(const u8* farText, const char* nearText);
std::size_t FindText(const u8* pattern, std::size_t pl, const u8* text, std::size_t tl);
std::size_t FindTextNoCase(const u8* pattern, std::size_t pl, const u8* text, std::size_t tl);
std::size_t FindByte(u8 byte, const u8* table, std::size_t n);
std::size_t FindWord(const u16* table, u16 value, std::size_t n);
u8 TestBit(const u8* set, u8 n);
void SetBit(u16* words, u8 n);
void MoveBytes(const u8* source, u8* destination, std::size_t n);
void CopyBytes(std::size_t n, u8* destination, const u8* source);
void FillBytes(std::size_t n, u8 byte, u8* destination);

// File-name text; '/' separates the parts of a path on this system.
char* NextToken(char*& cursor);
u8 HasWildcards(const char* name);
void DirectoryPart(char* path);
int ExtensionPos(const char* name);
void ReplaceExtension(const char* name, char* buffer, std::size_t size, const char* extension);
std::size_t NormalisePath(char* path);
void CurrentDirectory(Editor& ed);
void BuildTempName(std::uint32_t hundredthsOfDay, char* buffer, std::size_t size);

}  // namespace tavlo
