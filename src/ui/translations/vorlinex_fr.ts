<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>TfrmMain</name>
    <message>
        <source>The current run has not been saved. Save it?</source>
        <translation>La mesure en cours n&apos;a pas été enregistrée. L&apos;enregistrer ?</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>Save acquisition</source>
        <translation>Enregistrer l&apos;acquisition</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Continuous acquisition</source>
        <translation>Acquisition continue</translation>
    </message>
    <message>
        <source>Vertical markers</source>
        <translation>Curseurs verticaux</translation>
    </message>
    <message>
        <source>Horizontal markers</source>
        <translation>Curseurs horizontaux</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Grille</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Display all</source>
        <translation>Tout afficher</translation>
    </message>
    <message>
        <source>Markers </source>
        <translation>Curseurs </translation>
    </message>
    <message>
        <source>HINT_Mesures curseurs</source>
        <translation>Mesures des curseurs</translation>
    </message>
    <message>
        <source>Acquisition</source>
        <translation>Acquisition</translation>
    </message>
    <message>
        <source>Total time</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>s    (step=10ms)</source>
        <translation>s    (pas=10ms)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Save ...</source>
        <translation>&amp;Enregistrer sous ...</translation>
    </message>
    <message>
        <source>&amp;Export ...</source>
        <translation>E&amp;xporter ...</translation>
    </message>
    <message>
        <source>Text file</source>
        <translation>Fichier texte</translation>
    </message>
    <message>
        <source>Image Bitmap</source>
        <translation>Image bitmap</translation>
    </message>
    <message>
        <source>Regressi</source>
        <translation>Regressi</translation>
    </message>
    <message>
        <source>Synchronie</source>
        <translation>Synchronie</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimer</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>--------------</source>
        <translation>--------------</translation>
    </message>
    <message>
        <source>Release v1.2</source>
        <translation>Version 1.2</translation>
    </message>
    <message>
        <source>VORLINEX not found.<byte value="xd"/>Check power supply and cables.</source>
        <translation>VORLINEX introuvable.<byte value="xd"/>Vérifiez l&apos;alimentation et les câbles.</translation>
    </message>
    <message>
        <source><byte value="xd"/>The default calibration table is used instead.</source>
        <translation><byte value="xd"/>La table d&apos;étalonnage par défaut est utilisée à la place.</translation>
    </message>
    <message>
        <source>Fit to data</source>
        <translation>Ajuster aux données</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Fit to data</source>
        <translation>&amp;Ajuster aux données</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>F&amp;orward</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>&amp;Legend</source>
        <translation>&amp;Légende</translation>
    </message>
</context>
</TS>
