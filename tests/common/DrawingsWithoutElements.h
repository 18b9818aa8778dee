/*
 * Builds in memory a set of DXF files that each hold nothing the import would draw, as (label,
 * file name, bytes) records. DxfFromFields turns text written as '|'-separated group codes and
 * values into DXF's one-value-a-line form. DrawingsWithoutElements joins shared fragments into
 * whole drawings: a bare ENTITIES section, R12 and R2010 headers, tables, layout blocks and an
 * R2010 OBJECTS section. Each case ends by closing the entity section and the file. One variant
 * holds only paper-space entities, one only points, one only left-out kinds, one only invisible
 * attributes, and one a block that nothing inserts.
 */
#pragma once
// Valid DXF files that hold nothing the import draws: empty drawings as CAD
// programs save them (R12 and R2010: tables, the two layout blocks, an empty
// entity section, the header's extents left at their "nothing drawn"
// values), and drawings whose every entity is one the import leaves out.
// Header only: the background import's tests and the window's use it.

#include <string>
#include <string_view>
#include <vector>

// what labels the case for test traces, fileName is the name to save it under, and bytes is the
// complete file text.
struct DrawingWithoutElements {
    const char* what;
    const char* fileName;
    std::string bytes;
};

// DXF text from fields separated by '|', one field a line.
inline std::string DxfFromFields(std::string_view fields)
{
    // Each '|' becomes a newline and one newline closes the last field, so "0|EOF" becomes
    // "0\nEOF\n". Two bars in a row, as in "3||72", give an empty line, which is an empty value.
    std::string out(fields);
    for (char& c : out)
        if (c == '|')
            c = '\n';
    return out + '\n';
}

inline std::vector<DrawingWithoutElements> DrawingsWithoutElements()
{
    // Opens the ENTITIES section only: each case appends its own entities, then either `end` or
    // "0|ENDSEC|" plus r2010Objects, which carries its own EOF.
    const std::string entities = "0|SECTION|2|ENTITIES|";
    const std::string end = "0|ENDSEC|0|EOF";
    // $EXTMIN is set above $EXTMAX in every axis, an inverted box that encloses nothing.
    const std::string r12Header =
        "0|SECTION|2|HEADER|9|$ACADVER|1|AC1009|9|$DWGCODEPAGE|3|ANSI_1252|9|$INSBASE|10|0.0|20|0.0|30|0.0|"
        "9|$EXTMIN|10|1e+20|20|1e+20|30|1e+20|9|$EXTMAX|10|-1e+20|20|-1e+20|30|-1e+20|"
        "9|$LIMMIN|10|0.0|20|0.0|9|$LIMMAX|10|420.0|20|297.0|9|$CLAYER|8|0|9|$CELTYPE|6|ByLayer|0|ENDSEC|";
    const std::string r12Tables =
        "0|SECTION|2|TABLES|0|TABLE|2|LTYPE|70|1|0|LTYPE|5|26|2|Continuous|70|0|3||72|65|73|0|40|0.0|0|ENDTAB|"
        "0|TABLE|2|LAYER|70|1|0|LAYER|5|27|2|0|70|0|62|7|6|Continuous|0|ENDTAB|"
        "0|TABLE|2|STYLE|70|1|0|STYLE|5|29|2|Standard|70|0|40|0.0|41|1.0|50|0.0|71|0|42|2.5|3|txt|4||0|ENDTAB|"
        "0|ENDSEC|";
    const std::string r12Blocks =
        "0|SECTION|2|BLOCKS|0|BLOCK|5|18|8|0|2|$MODEL_SPACE|70|0|10|0.0|20|0.0|30|0.0|3|$MODEL_SPACE|1||"
        "1001|ACAD|1000|written by a CAD program|0|ENDBLK|5|19|8|0|"
        "0|BLOCK|5|1C|8|0|2|$PAPER_SPACE|70|0|10|0.0|20|0.0|30|0.0|3|$PAPER_SPACE|1||0|ENDBLK|5|1D|8|0|0|ENDSEC|";
    // Besides the header, the R2010 form carries a CLASSES section, which the R12 form lacks.
    const std::string r2010Header =
        "0|SECTION|2|HEADER|9|$ACADVER|1|AC1024|9|$ACADMAINTVER|70|6|9|$DWGCODEPAGE|3|ANSI_1252|"
        "9|$INSBASE|10|0.0|20|0.0|30|0.0|9|$EXTMIN|10|1e+20|20|1e+20|30|1e+20|"
        "9|$EXTMAX|10|-1e+20|20|-1e+20|30|-1e+20|9|$HANDSEED|5|30|9|$INSUNITS|70|6|0|ENDSEC|"
        "0|SECTION|2|CLASSES|0|CLASS|1|ACDBDICTIONARYWDFLT|2|AcDbDictionaryWithDefault|3|ObjectDBX Classes|"
        "90|0|91|0|280|0|281|0|0|ENDSEC|";
    const std::string r2010Tables =
        "0|SECTION|2|TABLES|0|TABLE|2|LTYPE|5|2|330|0|100|AcDbSymbolTable|70|1|0|LTYPE|5|26|330|2|"
        "100|AcDbSymbolTableRecord|100|AcDbLinetypeTableRecord|2|Continuous|70|0|3||72|65|73|0|40|0.0|0|ENDTAB|"
        "0|TABLE|2|LAYER|5|1|330|0|100|AcDbSymbolTable|70|1|0|LAYER|5|27|330|1|100|AcDbSymbolTableRecord|"
        "100|AcDbLayerTableRecord|2|0|70|0|62|7|6|Continuous|390|13|0|ENDTAB|"
        "0|TABLE|2|BLOCK_RECORD|5|3|330|0|100|AcDbSymbolTable|70|2|0|BLOCK_RECORD|5|17|330|3|"
        "100|AcDbSymbolTableRecord|100|AcDbBlockTableRecord|2|*Model_Space|340|1A|70|0|280|1|281|0|"
        "0|BLOCK_RECORD|5|1B|330|3|100|AcDbSymbolTableRecord|100|AcDbBlockTableRecord|2|*Paper_Space|340|1E|"
        "70|0|280|1|281|0|0|ENDTAB|0|ENDSEC|";
    const std::string r2010Blocks =
        "0|SECTION|2|BLOCKS|0|BLOCK|5|18|330|17|100|AcDbEntity|8|0|100|AcDbBlockBegin|2|*Model_Space|70|0|"
        "10|0.0|20|0.0|30|0.0|3|*Model_Space|1||0|ENDBLK|5|19|330|17|100|AcDbEntity|8|0|100|AcDbBlockEnd|"
        "0|BLOCK|5|1C|330|1B|100|AcDbEntity|8|0|100|AcDbBlockBegin|2|*Paper_Space|70|0|10|0.0|20|0.0|30|0.0|"
        "3|*Paper_Space|1||0|ENDBLK|5|1D|330|1B|100|AcDbEntity|8|0|100|AcDbBlockEnd|0|ENDSEC|";
    // Ends with "0|EOF" itself, so the R2010 cases close ENTITIES with a bare "0|ENDSEC|" instead
    // of appending `end`.
    const std::string r2010Objects =
        "0|SECTION|2|OBJECTS|0|DICTIONARY|5|A|330|0|100|AcDbDictionary|281|1|3|ACAD_LAYOUT|350|D|"
        "0|DICTIONARY|5|D|330|A|100|AcDbDictionary|281|1|3|Model|350|1A|3|Layout1|350|1E|0|ENDSEC|0|EOF";
    // Used only inside block B of the last case. No INSERT refers to B, so this model-space line
    // is never placed in the drawing.
    const std::string line = "0|LINE|8|0|10|1000|20|500|11|1200|21|700|";

    // In the paper-space case, group 67 with value 1 puts the LINE and CIRCLE in paper space. In
    // the attribute case, the ATTRIB's flag 70 = 1 makes it invisible, and its INSERT names block
    // B.
    return {
        {"an empty entity section", "none.dxf", DxfFromFields(entities + end)},
        {"an empty R12 drawing", "empty-r12.dxf", DxfFromFields(r12Header + r12Tables + r12Blocks + entities + end)},
        {"an empty R2010 drawing", "empty-r2010.dxf",
         DxfFromFields(r2010Header + r2010Tables + r2010Blocks + entities + "0|ENDSEC|" + r2010Objects)},
        {"paper space only", "paper.dxf",
         DxfFromFields(r2010Header + r2010Tables + r2010Blocks + entities
                       + "0|LINE|5|2E|330|1B|100|AcDbEntity|67|1|8|0|100|AcDbLine|10|0|20|0|11|50|21|50|"
                       + "0|CIRCLE|5|2F|330|1B|100|AcDbEntity|67|1|8|0|10|5|20|5|40|3|0|ENDSEC|" + r2010Objects)},
        {"points only", "points.dxf", DxfFromFields(entities + "0|POINT|8|0|10|5|20|5|0|POINT|8|0|10|900|20|400|" + end)},
        {"kinds the import leaves out", "others.dxf",
         DxfFromFields(entities + "0|ATTDEF|8|0|10|0|20|0|40|2|1|x|2|TAG|70|0|"
                       + "0|VIEWPORT|8|0|10|100|20|100|40|200|41|100|69|1|" + end)},
        {"invisible attributes only", "attribs.dxf",
         DxfFromFields("0|SECTION|2|BLOCKS|0|BLOCK|2|B|70|2|10|0|20|0|0|ENDBLK|0|ENDSEC|" + entities
                       + "0|INSERT|8|0|2|B|66|1|10|100|20|100|0|ATTRIB|8|0|10|100|20|100|40|2.5|1|hidden|2|TAG|70|1|"
                       + "0|SEQEND|" + end)},
        {"blocks without an insert", "blocks.dxf",
         DxfFromFields("0|SECTION|2|BLOCKS|0|BLOCK|2|B|70|0|10|0|20|0|" + line + "0|ENDBLK|0|ENDSEC|" + entities
                       + end)},
    };
}
