<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>kestrova-sort</name>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n photo(s) in the destination folder were left out</source>
        <translation>
            <numerusform>%n photo in the destination folder was left out</numerusform>
            <numerusform>%n photos in the destination folder were left out</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kestrova::LastRunUndo</name>
    <message numerus="yes">
        <source>Undo the sort of %1? It moved %n file(s) to %2; they go back where they were.</source>
        <translation>
            <numerusform>Undo the sort of %1? It moved %n file to %2; it goes back where it was.</numerusform>
            <numerusform>Undo the sort of %1? It moved %n files to %2; they go back where they were.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Undo the sort of %1? It copied %n file(s) to %2; the copies are removed.</source>
        <translation>
            <numerusform>Undo the sort of %1? It copied %n file to %2; the copy is removed.</numerusform>
            <numerusform>Undo the sort of %1? It copied %n files to %2; the copies are removed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
</context>
</TS>
