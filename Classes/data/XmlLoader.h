#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <string>

/// Reads `path` through the file utilities and parses it into `document` (emptied first), with the
/// default options and the encoding detected (a UTF-8 byte-order mark is skipped). Anything but
/// status_ok is a failure, and is logged with the file's name.
pugi::xml_parse_result loadXmlByFileName(pugi::xml_document& document, const std::string& path);

/// The same for bytes already in memory.
pugi::xml_parse_result loadXmlFromBuffer(pugi::xml_document& document, const void* data, size_t size,
                                         const std::string& nameForLog);

/// The attribute as a float, exactly as pugixml's as_float reads it (0 when absent), but with a
/// fast path for plain decimal numbers: paths and formations hold tens of thousands of them.
float attributeFloat(const pugi::xml_attribute& attribute);
