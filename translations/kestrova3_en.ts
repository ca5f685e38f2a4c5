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
</TS>
