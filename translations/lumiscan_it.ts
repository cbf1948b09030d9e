<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="it">
<context>
    <name>ApplyCommand</name>
    <message numerus="yes">
        <source>il piano %1 non è valido (%n errori); nulla è stato inviato:</source>
        <translation>
            <numerusform>il piano %1 non è valido (%n errore); nulla è stato inviato:</numerusform>
            <numerusform>il piano %1 non è valido (%n errori); nulla è stato inviato:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n variazioni</source>
        <translation>
            <numerusform>%n variazione</numerusform>
            <numerusform>%n variazioni</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n eseguite</source>
        <translation>
            <numerusform>%n eseguita</numerusform>
            <numerusform>%n eseguite</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n invariate</source>
        <translation>
            <numerusform>%n invariata</numerusform>
            <numerusform>%n invariate</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n rifiutate</source>
        <translation>
            <numerusform>%n rifiutata</numerusform>
            <numerusform>%n rifiutate</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n senza risposta</source>
        <translation>
            <numerusform>%n senza risposta</numerusform>
            <numerusform>%n senza risposta</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n non inviate</source>
        <translation>
            <numerusform>%n non inviata</numerusform>
            <numerusform>%n non inviate</numerusform>
        </translation>
    </message>
</context>
</TS>
