<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Analysis</name>
    <message>
        <source>the polynomial order %1 is outside 2 to 10 (an acceleration needs at least 2)</source>
        <translation>l&apos;ordre du polynôme, %1, n&apos;est pas compris entre 2 et 10 (une accélération demande au moins 2)</translation>
    </message>
    <message>
        <source>the window of %1 samples is not an odd number above the order %2</source>
        <translation>la fenêtre de %1 échantillons n&apos;est pas un nombre impair supérieur à l&apos;ordre %2</translation>
    </message>
    <message>
        <source>the range holds %1 samples, fewer than the window of %2</source>
        <translation>l&apos;intervalle ne contient que %1 échantillons, moins que la fenêtre de %2</translation>
    </message>
    <message>
        <source>viscous</source>
        <translation>visqueux</translation>
    </message>
    <message>
        <source>dry</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>quadratic</source>
        <translation>quadratique</translation>
    </message>
    <message>
        <source>undecided</source>
        <translation>indéterminé</translation>
    </message>
    <message>
        <source>viscous friction (force linear in the velocity): the amplitude decays exponentially</source>
        <translation>frottement visqueux (force proportionnelle à la vitesse) : l&apos;amplitude décroît exponentiellement</translation>
    </message>
    <message>
        <source>dry friction (constant force): the amplitude decays linearly</source>
        <translation>frottement sec (force constante) : l&apos;amplitude décroît linéairement</translation>
    </message>
    <message>
        <source>air drag (force in the square of the velocity): 1/A grows linearly in time</source>
        <translation>résistance de l&apos;air (force proportionnelle au carré de la vitesse) : 1/A croît linéairement avec le temps</translation>
    </message>
    <message>
        <source>no damping law fits clearly better than the others</source>
        <translation>aucune loi d&apos;amortissement ne convient nettement mieux que les autres</translation>
    </message>
    <message>
        <source>fewer than three extremes in the range (%1)</source>
        <translation>moins de trois extremums dans l&apos;intervalle (%1)</translation>
    </message>
    <message>
        <source>the amplitude does not decrease measurably over the range</source>
        <translation>l&apos;amplitude ne décroît pas de façon mesurable sur l&apos;intervalle</translation>
    </message>
    <message>
        <source>no period: %1</source>
        <translation>pas de période : %1</translation>
    </message>
    <message>
        <source>no law could be fitted to the envelope</source>
        <translation>aucune loi n&apos;a pu être ajustée à l&apos;enveloppe</translation>
    </message>
    <message>
        <source>the %1 and %2 laws fit the envelope about equally well (rms %3 and %4)</source>
        <translation>les lois de frottement %1 et %2 décrivent l&apos;enveloppe à peu près aussi bien (écarts quadratiques moyens %3 et %4)</translation>
    </message>
    <message>
        <source>%1; rms of the amplitudes about it %2, next best %3 %4</source>
        <translation>%1 ; écart quadratique moyen des amplitudes à cette loi %2, loi suivante : frottement %3, %4</translation>
    </message>
    <message>
        <source>the data do not rise or fall steadily as an exponential does</source>
        <translation>les données ne croissent ni ne décroissent régulièrement comme le fait une exponentielle</translation>
    </message>
    <message>
        <source>the data change too steadily for an exponential (a straight line fits)</source>
        <translation>les données varient trop régulièrement pour une exponentielle (une droite convient)</translation>
    </message>
    <message>
        <source>no period to start from: %1</source>
        <translation>aucune période de départ : %1</translation>
    </message>
    <message>
        <source>the fit did not converge in %1 evaluations</source>
        <translation>l&apos;ajustement n&apos;a pas convergé en %1 évaluations</translation>
    </message>
    <message>
        <source>the fit could not start from the values found in the data</source>
        <translation>l&apos;ajustement n&apos;a pas pu partir des valeurs trouvées dans les données</translation>
    </message>
    <message>
        <source>the parameters cannot be told apart on this range</source>
        <translation>les paramètres ne peuvent pas être distingués sur cet intervalle</translation>
    </message>
    <message>
        <source>the angle never crosses its rest level (%1) by more than the noise: no oscillation in the range</source>
        <translation>l&apos;angle ne dépasse jamais son niveau de repos (%1) de plus que le bruit : pas d&apos;oscillation dans l&apos;intervalle</translation>
    </message>
    <message>
        <source>the crossing times give no period</source>
        <translation>les instants de passage ne donnent pas de période</translation>
    </message>
    <message>
        <source>the time step %1 s is not a positive number</source>
        <translation>le pas de temps %1 s n&apos;est pas un nombre positif</translation>
    </message>
    <message>
        <source>the time range is not finite</source>
        <translation>l&apos;intervalle de temps n&apos;est pas fini</translation>
    </message>
    <message>
        <source>the run has no samples</source>
        <translation>la mesure ne contient aucun échantillon</translation>
    </message>
    <message>
        <source>the range ends (%1 s) before it starts (%2 s)</source>
        <translation>l&apos;intervalle se termine (%1 s) avant de commencer (%2 s)</translation>
    </message>
    <message>
        <source>the range %1 to %2 s holds no sample of %3</source>
        <translation>l&apos;intervalle de %1 à %2 s ne contient aucun échantillon de %3</translation>
    </message>
    <message>
        <source>the run (%1 to %2 s)</source>
        <translation>la mesure (de %1 à %2 s)</translation>
    </message>
    <message>
        <source>the range holds %1 sample, fewer than the %2 needed</source>
        <translation>l&apos;intervalle contient %1 échantillon, moins que les %2 nécessaires</translation>
    </message>
    <message>
        <source>the range holds %1 samples, fewer than the %2 needed</source>
        <translation>l&apos;intervalle contient %1 échantillons, moins que les %2 nécessaires</translation>
    </message>
    <message>
        <source>sample %1 (t = %2 s) is not a number</source>
        <translation>l&apos;échantillon %1 (t = %2 s) n&apos;est pas un nombre</translation>
    </message>
    <message>
        <source>sample %1 (t = %2 s) is infinite</source>
        <translation>l&apos;échantillon %1 (t = %2 s) est infini</translation>
    </message>
    <message>
        <source>the angle is constant (%1) over the range</source>
        <translation>l&apos;angle est constant (%1) sur l&apos;intervalle</translation>
    </message>
    <message>
        <source>the spectrum has no peak above %1 Hz</source>
        <translation>le spectre n&apos;a aucun pic au-dessus de %1 Hz</translation>
    </message>
    <message>
        <source>one peak only: no beat</source>
        <translation>un seul pic : pas de battement</translation>
    </message>
    <message>
        <source>the two peaks are too far apart for a beat</source>
        <translation>les deux pics sont trop éloignés pour un battement</translation>
    </message>
    <message>
        <source>one sample gives no scatter</source>
        <translation>un seul échantillon ne donne pas de dispersion</translation>
    </message>
    <message>
        <source>a slope with an uncertainty needs three samples</source>
        <translation>une pente avec son incertitude demande au moins trois échantillons</translation>
    </message>
    <message>
        <source>no value typed</source>
        <translation>aucune valeur tapée</translation>
    </message>
    <message>
        <source>not analysed</source>
        <translation>non analysée</translation>
    </message>
    <message>
        <source>no fit chosen</source>
        <translation>aucun ajustement choisi</translation>
    </message>
    <message>
        <source>choose the columns of the graph</source>
        <translation>choisissez les colonnes du graphique</translation>
    </message>
    <message>
        <source>whole run</source>
        <translation>mesure entière</translation>
    </message>
    <message>
        <source>markers, %1 s to %2 s</source>
        <translation>marqueurs, de %1 s à %2 s</translation>
    </message>
    <message>
        <source>run</source>
        <translation>mesure</translation>
    </message>
    <message>
        <source>range</source>
        <translation>plage</translation>
    </message>
    <message>
        <source>in fit</source>
        <translation>dans l&apos;ajustement</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>no square root of a value not above zero</source>
        <translation>pas de racine carrée d&apos;une valeur non positive</translation>
    </message>
    <message>
        <source>no inverse of zero</source>
        <translation>pas d&apos;inverse de zéro</translation>
    </message>
    <message>
        <source>no logarithm of a value not above zero</source>
        <translation>pas de logarithme d&apos;une valeur non positive</translation>
    </message>
    <message>
        <source>a power law needs every value above zero on both axes</source>
        <translation>une loi de puissance demande des valeurs positives sur les deux axes</translation>
    </message>
    <message>
        <source>a fit needs two points (%1 in the fit)</source>
        <translation>un ajustement demande deux points (%1 dans l&apos;ajustement)</translation>
    </message>
    <message>
        <source>a fit through points without an uncertainty needs three (%1 in the fit)</source>
        <translation>un ajustement sur des points sans incertitude en demande trois (%1 dans l&apos;ajustement)</translation>
    </message>
    <message>
        <source>every point of the fit has the same x</source>
        <translation>tous les points de l&apos;ajustement ont le même x</translation>
    </message>
    <message>
        <source>no constant</source>
        <translation>aucune constante</translation>
    </message>
    <message>
        <source>g from T^2 against the length L</source>
        <translation>g d&apos;après T^2 en fonction de la longueur L</translation>
    </message>
    <message>
        <source>physical pendulum: g and the radius of gyration from T^2 d against d^2</source>
        <translation>pendule pesant : g et le rayon de giration d&apos;après T^2 d en fonction de d^2</translation>
    </message>
    <message>
        <source>moment of inertia from T^2 against the added mass</source>
        <translation>moment d&apos;inertie d&apos;après T^2 en fonction de la masse ajoutée</translation>
    </message>
    <message>
        <source>r, the distance of the added mass from the axis, m</source>
        <translation>r, distance de la masse ajoutée à l&apos;axe, m</translation>
    </message>
    <message>
        <source>damping coefficient 1/tau against the magnet distance</source>
        <translation>coefficient d&apos;amortissement 1/tau en fonction de la distance de l&apos;aimant</translation>
    </message>
    <message>
        <source>slope x factor</source>
        <translation>pente x facteur</translation>
    </message>
    <message>
        <source>the factor the slope is multiplied by</source>
        <translation>le facteur qui multiplie la pente</translation>
    </message>
    <message>
        <source>period against the amplitude squared, from one run</source>
        <translation>période en fonction du carré de l&apos;amplitude, sur une mesure</translation>
    </message>
    <message>
        <source>no recipe chosen</source>
        <translation>aucune recette choisie</translation>
    </message>
    <message>
        <source>the recipe&apos;s factor is not given</source>
        <translation>le facteur de la recette n&apos;est pas donné</translation>
    </message>
    <message>
        <source>the slope is not above zero (%1)</source>
        <translation>la pente n&apos;est pas positive (%1)</translation>
    </message>
    <message>
        <source>no sample at the marker&apos;s time</source>
        <translation>aucun échantillon à l&apos;instant du curseur</translation>
    </message>
    <message>
        <source>no rest level</source>
        <translation>pas de niveau de repos</translation>
    </message>
    <message>
        <source>the intercept is not above zero (%1)</source>
        <translation>l&apos;ordonnée à l&apos;origine n&apos;est pas supérieure à zéro (%1)</translation>
    </message>
    <message>
        <source>the model does not describe the data: %1</source>
        <translation>le modèle ne décrit pas les données : %1</translation>
    </message>
    <message>
        <source>the residuals are %1 times the noise of %2 (chi2/nu = %3)</source>
        <translation>les résidus valent %1 fois le bruit de %2 (chi2/nu = %3)</translation>
    </message>
    <message>
        <source>the residuals keep their sign over long stretches (%1 runs where noise gives %2)</source>
        <translation>les résidus gardent leur signe sur de longues plages (%1 séquences là où le bruit en donne %2)</translation>
    </message>
    <message>
        <source>u(A) exceeds A</source>
        <translation>u(A) dépasse A</translation>
    </message>
    <message>
        <source>u(T) exceeds T</source>
        <translation>u(T) dépasse T</translation>
    </message>
    <message>
        <source>u(tau) exceeds tau</source>
        <translation>u(tau) dépasse tau</translation>
    </message>
    <message>
        <source>the oscillation found does not stand out of the noise (A = %1 u(A), %2 needed)</source>
        <translation>l&apos;oscillation trouvée ne se distingue pas du bruit (A = %1 u(A), %2 requis)</translation>
    </message>
    <message>
        <source>no peak of the spectrum stands out of the noise: the range does not oscillate</source>
        <translation>aucun pic du spectre ne se distingue du bruit : la plage n&apos;oscille pas</translation>
    </message>
    <message>
        <source>no oscillation</source>
        <translation>pas d&apos;oscillation</translation>
    </message>
    <message>
        <source>no oscillation, so no damping law</source>
        <translation>pas d&apos;oscillation, donc pas de loi d&apos;amortissement</translation>
    </message>
    <message>
        <source>no oscillation: the angle turns (%1 turns)</source>
        <translation>pas d&apos;oscillation : l&apos;angle tourne (%1 tours)</translation>
    </message>
    <message>
        <source>too few half periods with an amplitude to extrapolate</source>
        <translation>trop peu de demi-périodes dont l&apos;amplitude est connue pour extrapoler</translation>
    </message>
    <message>
        <source>the change of the period does not follow the amplitude</source>
        <translation>la variation de la période ne suit pas l&apos;amplitude</translation>
    </message>
    <message>
        <source>the period does not change measurably</source>
        <translation>la période ne varie pas de façon mesurable</translation>
    </message>
    <message>
        <source>fewer than two full periods in the range (%1 crossing of the rest level)</source>
        <translation>moins de deux périodes complètes dans l&apos;intervalle (%1 passage par le niveau de repos)</translation>
    </message>
    <message>
        <source>fewer than two full periods in the range (%1 crossings of the rest level)</source>
        <translation>moins de deux périodes complètes dans l&apos;intervalle (%1 passages par le niveau de repos)</translation>
    </message>
    <message>
        <source>the period changes over the range, from %1 s at the start to %2 s at the end; T is its mean</source>
        <translation>la période varie sur l&apos;intervalle, de %1 s au début à %2 s à la fin ; T en est la moyenne</translation>
    </message>
    <message>
        <source>the amplitude does not decrease measurably over the range (Q above %1)</source>
        <translation>l&apos;amplitude ne décroît pas de façon mesurable sur l&apos;intervalle (Q supérieur à %1)</translation>
    </message>
    <message>
        <source>the fit was stopped before its end</source>
        <translation>l&apos;ajustement a été arrêté avant sa fin</translation>
    </message>
    <message>
        <source>The formula gives no value in the range</source>
        <translation>La formule ne donne aucune valeur dans l&apos;intervalle</translation>
    </message>
    <message>
        <source>The formula gives no value at %1 samples inside the range (a division by zero?)</source>
        <translation>La formule ne donne pas de valeur en %1 échantillons à l&apos;intérieur de l&apos;intervalle (une division par zéro ?)</translation>
    </message>
    <message>
        <source>g = 4 pi^2 / slope</source>
        <translation>g = 4 pi^2 / pente</translation>
    </message>
    <message>
        <source>k = sqrt(intercept / slope)</source>
        <translation>k = sqrt(ordonnée à l&apos;origine / pente)</translation>
    </message>
    <message>
        <source>I0 = r^2 intercept / slope, r = %1 m</source>
        <translation>I0 = r^2 ordonnée à l&apos;origine / pente, r = %1 m</translation>
    </message>
    <message>
        <source>kappa = 4 pi^2 r^2 / slope</source>
        <translation>kappa = 4 pi^2 r^2 / pente</translation>
    </message>
    <message>
        <source>1/tau = K d^n: n = slope of ln(1/tau) against ln d</source>
        <translation>1/tau = K d^n : n = pente de ln(1/tau) en fonction de ln d</translation>
    </message>
    <message>
        <source>K = exp(intercept), 1/tau in 1/s at d = 1 in the unit of d</source>
        <translation>K = exp(ordonnée à l&apos;origine), 1/tau en 1/s pour d = 1 dans l&apos;unité de d</translation>
    </message>
    <message>
        <source>c = slope x %1</source>
        <translation>c = pente x %1</translation>
    </message>
    <message>
        <source>T0 = intercept, the period extrapolated to zero amplitude</source>
        <translation>T0 = ordonnée à l&apos;origine, la période extrapolée à amplitude nulle</translation>
    </message>
    <message>
        <source>T = T0 (1 + c A^2): c = slope / intercept (1/16 for a simple pendulum)</source>
        <translation>T = T0 (1 + c A^2) : c = pente / ordonnée à l&apos;origine (1/16 pour un pendule simple)</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>No printer is set up for printing the chart</source>
        <translation>Aucune imprimante n&apos;est configurée pour imprimer le graphique</translation>
    </message>
    <message>
        <source>The printer could not start the page; nothing was printed</source>
        <translation>L&apos;imprimante n&apos;a pas pu commencer la page ; rien n&apos;a été imprimé</translation>
    </message>
    <message>
        <source>Cannot write the picture %1: the image could not be encoded as %2.</source>
        <translation>Impossible d&apos;écrire l&apos;image %1 : elle n&apos;a pas pu être codée en %2.</translation>
    </message>
    <message>
        <source>The colour-spectrum file %1 cannot be read as a BMP image.</source>
        <translation>Le fichier de spectre de couleurs %1 ne peut pas être lu comme une image BMP.</translation>
    </message>
    <message>
        <source>The colour-spectrum file %1 is %2 pixels wide; at least %3 are needed.</source>
        <translation>Le fichier de spectre de couleurs %1 a une largeur de %2 pixels ; il en faut au moins %3.</translation>
    </message>
    <message>
        <source>No run can be made with a time step of %1 s.</source>
        <translation>Aucune acquisition n&apos;est possible avec un pas de temps de %1 s.</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>c&apos;est un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>it is a pipe (FIFO), not a regular file</source>
        <translation>c&apos;est un tube (FIFO), pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is a device, not a regular file</source>
        <translation>c&apos;est un périphérique, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is a socket, not a regular file</source>
        <translation>c&apos;est une socket, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>Cannot write the file %1: %2.</source>
        <translation>Impossible d&apos;écrire le fichier %1 : %2.</translation>
    </message>
    <message>
        <source>no file name was given</source>
        <translation>aucun nom de fichier n&apos;a été donné</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>le dossier %1 n&apos;existe pas</translation>
    </message>
    <message>
        <source>Cannot replace the file %1: %2.</source>
        <translation>Impossible de remplacer le fichier %1 : %2.</translation>
    </message>
    <message>
        <source>The file was left as it was.</source>
        <translation>Le fichier est resté tel qu&apos;il était.</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>Aucun fichier n&apos;a été écrit.</translation>
    </message>
    <message>
        <source>Cannot open the file %1: %2.</source>
        <translation>Impossible d&apos;ouvrir le fichier %1 : %2.</translation>
    </message>
    <message>
        <source>Cannot read the file %1: %2.</source>
        <translation>Impossible de lire le fichier %1 : %2.</translation>
    </message>
    <message>
        <source>Cannot read the file %1: it is %2 bytes long, more than the %3 it may be.</source>
        <translation>Impossible de lire le fichier %1 : il fait %2 octets, plus que les %3 permis.</translation>
    </message>
    <message>
        <source>Cannot read the file %1: it is longer than the %2 bytes it may be.</source>
        <translation>Impossible de lire le fichier %1 : il dépasse les %2 octets permis.</translation>
    </message>
    <message>
        <source>The file %1 is of an old format (version %2). Old file format.</source>
        <translation>Le fichier %1 est d&apos;un ancien format (version %2). Ancien format de fichier.</translation>
    </message>
    <message>
        <source>The file %1 is not a valid acquisition file: %2. Nothing was read.</source>
        <translation>Le fichier %1 n&apos;est pas un fichier d&apos;acquisition valide : %2. Rien n&apos;a été lu.</translation>
    </message>
    <message>
        <source>not a number</source>
        <translation>n&apos;est pas un nombre</translation>
    </message>
    <message>
        <source>infinite</source>
        <translation>infini</translation>
    </message>
    <message>
        <source>minus infinity</source>
        <translation>moins l&apos;infini</translation>
    </message>
    <message>
        <source>it is %1 bytes long, too short to hold its format version</source>
        <translation>il fait %1 octets, trop peu pour contenir sa version de format</translation>
    </message>
    <message>
        <source>it is %1 bytes long, shorter than the %2-byte header</source>
        <translation>il fait %1 octets, moins que l&apos;en-tête de %2 octets</translation>
    </message>
    <message>
        <source>its point count %1 is not at least 1</source>
        <translation>son nombre de points %1 n&apos;est pas d&apos;au moins 1</translation>
    </message>
    <message>
        <source>it is %1 bytes long, but a file of %2 points is %3 bytes long (it is cut short)</source>
        <translation>il fait %1 octets, mais un fichier de %2 points en fait %3 (il est tronqué)</translation>
    </message>
    <message>
        <source>it is %1 bytes long, but a file of %2 points is %3 bytes long</source>
        <translation>il fait %1 octets, mais un fichier de %2 points en fait %3</translation>
    </message>
    <message>
        <source>its time step is %1, not a positive number of seconds</source>
        <translation>son pas de temps est %1, pas un nombre positif de secondes</translation>
    </message>
    <message>
        <source>Read beyond end of file %1</source>
        <translation>Lecture au-delà de la fin du fichier %1</translation>
    </message>
    <message>
        <source>Old file format.</source>
        <translation>Ancien format de fichier.</translation>
    </message>
    <message>
        <source>Cannot export to %1: the chart has %2 rows of values, a worksheet holds at most %3 below its titles</source>
        <translation>Impossible d&apos;exporter vers %1 : le graphique a %2 lignes de valeurs, une feuille de calcul en contient au plus %3 sous ses titres</translation>
    </message>
    <message>
        <source>No folder for recovery copies was found; runs are kept in memory only.</source>
        <translation>Aucun dossier pour les copies de secours n&apos;a été trouvé ; les acquisitions sont gardées en mémoire seulement.</translation>
    </message>
    <message>
        <source>The recovery copy of run %1 could not be written: %2</source>
        <translation>La copie de secours de l&apos;acquisition %1 n&apos;a pas pu être écrite : %2</translation>
    </message>
    <message>
        <source>The recovery copy %1 could not be removed: %2</source>
        <translation>La copie de secours %1 n&apos;a pas pu être supprimée : %2</translation>
    </message>
    <message>
        <source>The recovery copy %1 could not be moved aside: %2</source>
        <translation>La copie de secours %1 n&apos;a pas pu être mise de côté : %2</translation>
    </message>
    <message>
        <source>The file %1 is of an old format (version %2).</source>
        <translation>Le fichier %1 est d&apos;un ancien format (version %2).</translation>
    </message>
    <message>
        <source>The workbook was saved as %1, but %2 could not be deleted: %3</source>
        <translation>Le classeur a été enregistré sous %1, mais %2 n&apos;a pas pu être supprimé : %3</translation>
    </message>
    <message>
        <source>Calibration file &quot;%1&quot;: %2</source>
        <translation>Fichier d&apos;étalonnage &quot;%1&quot; : %2</translation>
    </message>
    <message>
        <source>it cannot be examined: %1</source>
        <translation>il ne peut pas être examiné : %1</translation>
    </message>
    <message>
        <source>its size cannot be read: %1</source>
        <translation>sa taille ne peut pas être lue : %1</translation>
    </message>
    <message>
        <source>it cannot be opened: %1</source>
        <translation>il ne peut pas être ouvert : %1</translation>
    </message>
    <message>
        <source>it is %1 bytes long, too short for its count</source>
        <translation>il fait %1 octets, trop peu pour contenir son nombre de valeurs</translation>
    </message>
    <message>
        <source>its count of values is negative (%1)</source>
        <translation>son nombre de valeurs est négatif (%1)</translation>
    </message>
    <message>
        <source>it announces %1 values but holds only %2</source>
        <translation>il annonce %1 valeurs mais n&apos;en contient que %2</translation>
    </message>
    <message>
        <source>reading its values failed</source>
        <translation>la lecture de ses valeurs a échoué</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid number: &apos;%2&apos; is larger than 2147483647</source>
        <translation>&apos;%1&apos; n&apos;est pas un nombre valide : &apos;%2&apos; dépasse 2147483647</translation>
    </message>
    <message>
        <source>The file %1 is not a series file: %2.</source>
        <translation>Le fichier %1 n&apos;est pas un fichier de série : %2.</translation>
    </message>
    <message>
        <source>The series cannot be saved as %1: save these runs first: %2.</source>
        <translation>La série ne peut pas être enregistrée sous %1 : enregistrez d&apos;abord ces mesures : %2.</translation>
    </message>
    <message>
        <source>no JSON (%1 at byte %2)</source>
        <translation>pas de JSON (%1 à l&apos;octet %2)</translation>
    </message>
    <message>
        <source>its format is not &quot;vorlinex-series&quot;</source>
        <translation>son format n&apos;est pas « vorlinex-series »</translation>
    </message>
    <message>
        <source>version %1 is not known</source>
        <translation>la version %1 est inconnue</translation>
    </message>
    <message>
        <source>a parameter has no name</source>
        <translation>un paramètre n&apos;a pas de nom</translation>
    </message>
    <message>
        <source>the run fit &quot;%1&quot; is not known</source>
        <translation>l&apos;ajustement des mesures « %1 » est inconnu</translation>
    </message>
    <message>
        <source>a run names no file</source>
        <translation>une mesure ne nomme aucun fichier</translation>
    </message>
    <message>
        <source>the graph&apos;s %1 is not known</source>
        <translation>le %1 du graphique est inconnu</translation>
    </message>
    <message>
        <source>the graph&apos;s model is not known</source>
        <translation>le modèle du graphique est inconnu</translation>
    </message>
    <message>
        <source>The recovery copy %1 cannot be read: %2.</source>
        <translation>La copie de secours %1 ne peut pas être lue : %2.</translation>
    </message>
    <message>
        <source>its header is not that of a copy made while a run records</source>
        <translation>son en-tête n&apos;est pas celui d&apos;une copie faite pendant une mesure</translation>
    </message>
    <message>
        <source>it holds no sample</source>
        <translation>elle ne contient aucun échantillon</translation>
    </message>
    <message>
        <source>its time step is not a positive number of seconds</source>
        <translation>son pas de temps n&apos;est pas un nombre positif de secondes</translation>
    </message>
    <message>
        <source>it is %1 bytes long, but its %2 samples take %3 bytes (it is cut short)</source>
        <translation>elle fait %1 octets, mais ses %2 échantillons en occupent %3 (elle est tronquée)</translation>
    </message>
    <message>
        <source>it was cut short while it was read</source>
        <translation>elle a été tronquée pendant sa lecture</translation>
    </message>
    <message>
        <source>The recovery folder %1 holds %2 MB, more than its %3 MB, in copies of runs not saved and damaged copies: they are kept. Save the runs you need, and move the damaged copies elsewhere.</source>
        <translation>Le dossier de secours %1 contient %2 Mo, plus que ses %3 Mo, en copies de mesures non enregistrées et en copies endommagées : elles sont conservées. Enregistrez les mesures utiles et déplacez ailleurs les copies endommagées.</translation>
    </message>
    <message>
        <source>a copy whose writing was not finished (%1)</source>
        <translation>une copie dont l&apos;écriture n&apos;a pas été terminée (%1)</translation>
    </message>
    <message>
        <source>The recovery folder %1 cannot be used: %2. Runs are kept in memory only; the folder is tried again at each copy.</source>
        <translation>Le dossier de secours %1 ne peut pas être utilisé : %2. Les mesures ne sont gardées qu&apos;en mémoire ; le dossier est essayé de nouveau à chaque copie.</translation>
    </message>
    <message>
        <source>Unknown name &quot;%1&quot; at position %2.</source>
        <translation>Nom inconnu « %1 » à la position %2.</translation>
    </message>
    <message>
        <source>The formula is empty.</source>
        <translation>La formule est vide.</translation>
    </message>
    <message>
        <source>The formula ends too early at position %1.</source>
        <translation>La formule s&apos;arrête trop tôt à la position %1.</translation>
    </message>
    <message>
        <source>Wrong number of arguments for the function &quot;%1&quot; at position %2.</source>
        <translation>Nombre d&apos;arguments incorrect pour la fonction « %1 » à la position %2.</translation>
    </message>
    <message>
        <source>The formula cannot be read at position %1.</source>
        <translation>La formule est illisible à la position %1.</translation>
    </message>
    <message>
        <source>Unexpected &quot;%1&quot; at position %2 of the formula.</source>
        <translation>« %1 » inattendu à la position %2 de la formule.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a name: a letter, then letters, digits or &quot;_&quot;.</source>
        <translation>« %1 » n&apos;est pas un nom : une lettre, puis des lettres, des chiffres ou « _ ».</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; is already used.</source>
        <translation>Le nom « %1 » est déjà utilisé.</translation>
    </message>
    <message>
        <source>The formula gives several values: &quot;,&quot; at the top level.</source>
        <translation>La formule donne plusieurs valeurs : « , » hors parenthèses.</translation>
    </message>
    <message>
        <source>The quantity &quot;%1&quot; it uses has no value.</source>
        <translation>La grandeur « %1 » qu&apos;elle utilise n&apos;a pas de valeur.</translation>
    </message>
    <message>
        <source>The set-up %1 cannot be opened: %2</source>
        <translation>La configuration %1 ne peut pas être ouverte : %2</translation>
    </message>
    <message>
        <source>damaged JSON at byte %1 (%2).</source>
        <translation>JSON endommagé à l&apos;octet %1 (%2).</translation>
    </message>
    <message>
        <source>it is not a set-up of this program.</source>
        <translation>ce n&apos;est pas une configuration de ce programme.</translation>
    </message>
    <message>
        <source>its version %1 is not known.</source>
        <translation>sa version %1 est inconnue.</translation>
    </message>
    <message>
        <source>the entry &quot;%1&quot; is missing or wrong.</source>
        <translation>l&apos;entrée « %1 » manque ou est incorrecte.</translation>
    </message>
    <message>
        <source>the recipe &quot;%1&quot; is not known</source>
        <translation>la recette « %1 » est inconnue</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be written.</source>
        <translation>Le fichier de réglages %1 ne peut pas être écrit.</translation>
    </message>
    <message>
        <source>%1 The run is recovered without its parameters.</source>
        <translation>%1 La mesure est récupérée sans ses paramètres.</translation>
    </message>
    <message>
        <source>The file %1 does not hold a run&apos;s parameters.</source>
        <translation>Le fichier %1 ne contient pas les paramètres d&apos;une mesure.</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Page %1 sur %2</translation>
    </message>
</context>
<context>
    <name>Quantities</name>
    <message>
        <source>Angle 1 in radians</source>
        <translation>Angle 1 en radians</translation>
    </message>
    <message>
        <source>Arc length L·θ</source>
        <translation>Longueur d&apos;arc L·θ</translation>
    </message>
    <message>
        <source>Kinetic energy ½·I·ω²</source>
        <translation>Énergie cinétique ½·I·ω²</translation>
    </message>
    <message>
        <source>Potential energy m·g·L·(1 − cos θ)</source>
        <translation>Énergie potentielle m·g·L·(1 − cos θ)</translation>
    </message>
    <message>
        <source>Mechanical energy (kinetic + potential)</source>
        <translation>Énergie mécanique (cinétique + potentielle)</translation>
    </message>
</context>
<context>
    <name>TAnalysisPanel</name>
    <message>
        <source>Analysis</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>Copy results</source>
        <translation>Copier les résultats</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Ajustement</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Parabola</source>
        <translation>Parabole</translation>
    </message>
    <message>
        <source>Sine</source>
        <translation>Sinusoïde</translation>
    </message>
    <message>
        <source>Damped sine</source>
        <translation>Sinusoïde amortie</translation>
    </message>
    <message>
        <source>Exponential</source>
        <translation>Exponentielle</translation>
    </message>
    <message>
        <source>Fit: %1, %2</source>
        <translation>Ajustement : %1, %2</translation>
    </message>
    <message>
        <source>Angle %1</source>
        <translation>Angle %1</translation>
    </message>
    <message>
        <source>No fit: %1</source>
        <translation>Pas d&apos;ajustement : %1</translation>
    </message>
    <message>
        <source>t from %1 s</source>
        <translation>t depuis %1 s</translation>
    </message>
    <message>
        <source>RMSE = %1 deg, chi2/nu = %2</source>
        <translation>RMSE = %1 deg, chi2/nu = %2</translation>
    </message>
    <message>
        <source>Angle 1</source>
        <translation>Angle 1</translation>
    </message>
    <message>
        <source>Angle 2</source>
        <translation>Angle 2</translation>
    </message>
    <message>
        <source>Both angles</source>
        <translation>Les deux angles</translation>
    </message>
    <message>
        <source>Residuals</source>
        <translation>Résidus</translation>
    </message>
    <message>
        <source>Spectrum</source>
        <translation>Spectre</translation>
    </message>
    <message>
        <source>%1 (updating…)</source>
        <translation>%1 (mise à jour…)</translation>
    </message>
    <message>
        <source>RMSE = %1 %2, chi2/nu with the samples&apos; scatter = %3</source>
        <translation>RMSE = %1 %2, chi2/nu avec la dispersion des échantillons = %3</translation>
    </message>
</context>
<context>
    <name>TAnalysisReport</name>
    <message>
        <source>Range: whole run</source>
        <translation>Plage : toute la mesure</translation>
    </message>
    <message>
        <source>Range: %1 s to %2 s</source>
        <translation>Plage : de %1 s à %2 s</translation>
    </message>
    <message>
        <source>(%1 points)</source>
        <translation>(%1 points)</translation>
    </message>
    <message>
        <source>Angle %1</source>
        <translation>Angle %1</translation>
    </message>
    <message>
        <source>Period T = %1 s (%2 periods)</source>
        <translation>Période T = %1 s (%2 périodes)</translation>
    </message>
    <message>
        <source>Frequency f = %1 Hz</source>
        <translation>Fréquence f = %1 Hz</translation>
    </message>
    <message>
        <source>Period: %1</source>
        <translation>Période : %1</translation>
    </message>
    <message>
        <source>Amplitude A0 = %1 deg</source>
        <translation>Amplitude A0 = %1 deg</translation>
    </message>
    <message>
        <source>Damping: %1</source>
        <translation>Amortissement : %1</translation>
    </message>
    <message>
        <source>Amplitude: %1</source>
        <translation>Amplitude : %1</translation>
    </message>
    <message>
        <source>Mean = %1 deg, s = %2 deg</source>
        <translation>Moyenne = %1 deg, s = %2 deg</translation>
    </message>
    <message>
        <source>Min = %1 deg, max = %2 deg</source>
        <translation>Min = %1 deg, max = %2 deg</translation>
    </message>
    <message>
        <source>Spectrum: %1</source>
        <translation>Spectre : %1</translation>
    </message>
    <message>
        <source>Peak f%1 = %2 Hz, amplitude %3 deg</source>
        <translation>Pic f%1 = %2 Hz, amplitude %3 deg</translation>
    </message>
    <message>
        <source>Beat period = %1 s</source>
        <translation>Période des battements = %1 s</translation>
    </message>
    <message>
        <source>turns restored: %1</source>
        <translation>tours rétablis : %1</translation>
    </message>
    <message>
        <source>resets to 0 restored: %1, the angle after them within %2 deg</source>
        <translation>remises à 0 rétablies : %1, l&apos;angle après elles à %2 deg près</translation>
    </message>
    <message>
        <source>Turns: %1</source>
        <translation>Tours : %1</translation>
    </message>
    <message>
        <source>Period at zero amplitude T0 = %1 s</source>
        <translation>Période à amplitude nulle T0 = %1 s</translation>
    </message>
    <message>
        <source>Decay: %1</source>
        <translation>Décroissance : %1</translation>
    </message>
    <message>
        <source>If viscous:</source>
        <translation>Si le frottement est visqueux :</translation>
    </message>
    <message>
        <source>tau = %1, delta = %2, Q = %3</source>
        <translation>tau = %1, delta = %2, Q = %3</translation>
    </message>
    <message>
        <source>tau = %1</source>
        <translation>tau = %1</translation>
    </message>
    <message>
        <source>delta = %1</source>
        <translation>delta = %1</translation>
    </message>
    <message>
        <source>Q = %1</source>
        <translation>Q = %1</translation>
    </message>
    <message>
        <source>If dry:</source>
        <translation>Si le frottement est sec :</translation>
    </message>
    <message>
        <source>Amplitude fall = %1 per second, %2 per period</source>
        <translation>Baisse de l&apos;amplitude = %1 par seconde, %2 par période</translation>
    </message>
    <message>
        <source>Amplitude fall per second = %1</source>
        <translation>Baisse de l&apos;amplitude par seconde = %1</translation>
    </message>
    <message>
        <source>Amplitude fall per period = %1</source>
        <translation>Baisse de l&apos;amplitude par période = %1</translation>
    </message>
    <message>
        <source>If quadratic:</source>
        <translation>Si le frottement est quadratique :</translation>
    </message>
    <message>
        <source>Slope of 1/A = %1</source>
        <translation>Pente de 1/A = %1</translation>
    </message>
    <message>
        <source>With a value from %1 s to %2 s (%3 points)</source>
        <translation>Avec une valeur de %1 s à %2 s (%3 points)</translation>
    </message>
    <message>
        <source>Mean = %1, s = %2</source>
        <translation>Moyenne = %1, s = %2</translation>
    </message>
    <message>
        <source>Min = %1, max = %2</source>
        <translation>Min = %1, max = %2</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>Unknown error.</source>
        <translation>Erreur inconnue.</translation>
    </message>
</context>
<context>
    <name>TDataTableDock</name>
    <message>
        <source>Table</source>
        <translation>Tableau</translation>
    </message>
</context>
<context>
    <name>TQtFileDialog</name>
    <message>
        <source>%1
This file does not exist.
Do you want to create it?</source>
        <translation>%1
Ce fichier n&apos;existe pas.
Voulez-vous le créer ?</translation>
    </message>
</context>
<context>
    <name>TQtMessageBox</name>
    <message>
        <source>Save each</source>
        <translation>Enregistrer chacune</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>Récupérer</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
</context>
<context>
    <name>TQuantityDialog</name>
    <message>
        <source>Calculated quantities</source>
        <translation>Grandeurs calculées</translation>
    </message>
    <message>
        <source>Formulas use t (s), theta1, theta2 (deg), omega1, omega2 (deg/s), alpha1, alpha2 (deg/s²), the constants below, the quantities above them, pi and the usual functions (sin, cos, sqrt, exp, ln, abs, rad, deg…). Decimal point: &quot;.&quot;.</source>
        <translation>Les formules utilisent t (s), theta1, theta2 (deg), omega1, omega2 (deg/s), alpha1, alpha2 (deg/s²), les constantes ci-dessous, les grandeurs au-dessus d&apos;elles, pi et les fonctions usuelles (sin, cos, sqrt, exp, ln, abs, rad, deg…). Séparateur décimal : « . ».</translation>
    </message>
    <message>
        <source>Constants</source>
        <translation>Constantes</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>Add constant</source>
        <translation>Ajouter une constante</translation>
    </message>
    <message>
        <source>Remove constant</source>
        <translation>Supprimer la constante</translation>
    </message>
    <message>
        <source>Quantities</source>
        <translation>Grandeurs</translation>
    </message>
    <message>
        <source>Formula</source>
        <translation>Formule</translation>
    </message>
    <message>
        <source>Add quantity</source>
        <translation>Ajouter une grandeur</translation>
    </message>
    <message>
        <source>Remove quantity</source>
        <translation>Supprimer la grandeur</translation>
    </message>
    <message>
        <source>Add ready entry</source>
        <translation>Ajouter la grandeur prête</translation>
    </message>
    <message>
        <source>Constant %1: %2</source>
        <translation>Constante %1 : %2</translation>
    </message>
    <message>
        <source>Constant %1: &quot;%2&quot; is not a number.</source>
        <translation>Constante %1 : « %2 » n&apos;est pas un nombre.</translation>
    </message>
    <message>
        <source>Quantity %1: %2</source>
        <translation>Grandeur %1 : %2</translation>
    </message>
</context>
<context>
    <name>TResidualPlot</name>
    <message>
        <source>Residuals, angle %1: ±%2 deg</source>
        <translation>Résidus, angle %1 : ±%2 deg</translation>
    </message>
</context>
<context>
    <name>TRunParametersDialog</name>
    <message>
        <source>The values stay with the run for the session and in its recovery copy; the Series dock takes them when the run is added. A row without a value is left out.</source>
        <translation>Les valeurs restent avec la mesure pendant la session et dans sa copie de secours ; le panneau Série les reprend quand la mesure y est ajoutée. Une ligne sans valeur est ignorée.</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Paramètre</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>The value of %1, &quot;%2&quot;, is not a number.</source>
        <translation>La valeur de %1, « %2 », n&apos;est pas un nombre.</translation>
    </message>
    <message>
        <source>The parameter %1 is named twice.</source>
        <translation>Le paramètre %1 est nommé deux fois.</translation>
    </message>
</context>
<context>
    <name>TRunsMenu</name>
    <message>
        <source>Save run %1</source>
        <translation>Enregistrer la mesure %1</translation>
    </message>
    <message>
        <source>&amp;Runs</source>
        <translation>&amp;Mesures</translation>
    </message>
    <message>
        <source>&amp;Compare with</source>
        <translation>&amp;Comparer avec</translation>
    </message>
    <message>
        <source>Run %1 has not been saved. Save it?</source>
        <translation>La mesure %1 n&apos;a pas été enregistrée. L&apos;enregistrer ?</translation>
    </message>
    <message numerus="yes">
        <source>%n runs have not been saved. Save them?</source>
        <translation>
            <numerusform>%n mesure n&apos;a pas été enregistrée. L&apos;enregistrer ?</numerusform>
            <numerusform>%n mesures n&apos;ont pas été enregistrées. Les enregistrer ?</numerusform>
        </translation>
    </message>
    <message>
        <source>VORLINEX did not end normally last time. These runs had not been saved:</source>
        <translation>VORLINEX ne s&apos;est pas terminé normalement la dernière fois. Ces mesures n&apos;avaient pas été enregistrées :</translation>
    </message>
    <message>
        <source>Run %1, started %2, %3 s</source>
        <translation>Mesure %1, commencée %2, %3 s</translation>
    </message>
    <message>
        <source>These recovery copies are damaged and were put aside in %1:</source>
        <translation>Ces copies de secours sont endommagées et ont été mises de côté dans %1 :</translation>
    </message>
    <message>
        <source>Recover opens them as runs of this session, Discard puts them aside, Later keeps them for the next start.</source>
        <translation>Récupérer les ouvre comme mesures de cette session, « Ne pas tenir compte » les met de côté, Plus tard les garde pour le prochain démarrage.</translation>
    </message>
    <message>
        <source>Runs not saved are kept in memory until they are saved.</source>
        <translation>Les mesures non enregistrées restent en mémoire jusqu&apos;à leur enregistrement.</translation>
    </message>
    <message>
        <source>Run %1   %2   %3 s</source>
        <translation>Mesure %1   %2   %3 s</translation>
    </message>
    <message>
        <source>saved as %1</source>
        <translation>enregistrée sous %1</translation>
    </message>
    <message>
        <source>recovered</source>
        <translation>récupérée</translation>
    </message>
    <message>
        <source>No run recorded yet</source>
        <translation>Aucune mesure enregistrée pour l&apos;instant</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Run %1</source>
        <translation>Mesure %1</translation>
    </message>
    <message>
        <source>Run %1, started %2, %3 s of %4 s</source>
        <translation>Mesure %1, commencée %2, %3 s sur %4 s</translation>
    </message>
    <message>
        <source>The folder %1 cannot be written: its runs can be recovered, but their copies stay there.</source>
        <translation>Le dossier %1 n&apos;est pas accessible en écriture : ses mesures peuvent être récupérées, mais leurs copies y restent.</translation>
    </message>
    <message>
        <source>These entries of the recovery folder could not be read and were left as they are:</source>
        <translation>Ces éléments du dossier de secours n&apos;ont pas pu être lus et ont été laissés tels quels :</translation>
    </message>
    <message>
        <source>Recovery copies are written again: the runs not saved are safe on disk.</source>
        <translation>Les copies de secours sont de nouveau écrites : les mesures non enregistrées sont en sûreté sur le disque.</translation>
    </message>
    <message numerus="yes">
        <source>&amp;Older runs (%n)</source>
        <translation>
            <numerusform>Mesures &amp;plus anciennes (%n)</numerusform>
            <numerusform>Mesures &amp;plus anciennes (%n)</numerusform>
        </translation>
    </message>
    <message>
        <source>Parameters of run %1</source>
        <translation>Paramètres de la mesure %1</translation>
    </message>
    <message>
        <source>&amp;Parameters of the run shown ...</source>
        <translation>&amp;Paramètres de la mesure affichée ...</translation>
    </message>
    <message>
        <source>Recovering the runs not saved…</source>
        <translation>Récupération des mesures non enregistrées…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Recovering the runs not saved: %1 of %2…</source>
        <translation>Récupération des mesures non enregistrées : %1 sur %2…</translation>
    </message>
    <message>
        <source>Parameters of %1</source>
        <translation>Paramètres de %1</translation>
    </message>
    <message>
        <source>The values are the file&apos;s row in the Series dock, which takes the file in when it is not there yet, and go into the series file when it is saved. A row without a value is left out.</source>
        <translation>Les valeurs sont celles de la ligne du fichier dans le panneau Série, qui l&apos;y ajoute s&apos;il n&apos;y figure pas encore, et vont dans le fichier de série quand il est enregistré. Une ligne sans valeur est ignorée.</translation>
    </message>
</context>
<context>
    <name>TSeriesCommands</name>
    <message>
        <source>&amp;Series</source>
        <translation>&amp;Série</translation>
    </message>
    <message>
        <source>Save series ...</source>
        <translation>Enregistrer la série ...</translation>
    </message>
    <message>
        <source>Open series ...</source>
        <translation>Ouvrir une série ...</translation>
    </message>
    <message>
        <source>These runs of the series were left out:</source>
        <translation>Ces mesures de la série ont été laissées de côté :</translation>
    </message>
    <message>
        <source>Open series</source>
        <translation>Ouvrir une série</translation>
    </message>
</context>
<context>
    <name>TSeriesDock</name>
    <message>
        <source>Series</source>
        <translation>Série</translation>
    </message>
    <message>
        <source>Add the run shown</source>
        <translation>Ajouter la mesure affichée</translation>
    </message>
    <message>
        <source>Remove run</source>
        <translation>Retirer la mesure</translation>
    </message>
    <message>
        <source>Copy table</source>
        <translation>Copier le tableau</translation>
    </message>
    <message>
        <source>Parameter (L)</source>
        <translation>Paramètre (L)</translation>
    </message>
    <message>
        <source>Unit (m)</source>
        <translation>Unité (m)</translation>
    </message>
    <message>
        <source>Add parameter</source>
        <translation>Ajouter le paramètre</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Fit of each run</source>
        <translation>Ajustement de chaque mesure</translation>
    </message>
    <message>
        <source>Constant</source>
        <translation>Constante</translation>
    </message>
    <message>
        <source>as it is</source>
        <translation>tel quel</translation>
    </message>
    <message>
        <source>square</source>
        <translation>carré</translation>
    </message>
    <message>
        <source>square root</source>
        <translation>racine carrée</translation>
    </message>
    <message>
        <source>inverse</source>
        <translation>inverse</translation>
    </message>
    <message>
        <source>logarithm</source>
        <translation>logarithme</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Straight line</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Power law</source>
        <translation>Loi de puissance</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Ajustement</translation>
    </message>
    <message>
        <source>Factor</source>
        <translation>Facteur</translation>
    </message>
    <message>
        <source>There is no run to add: record or open one first.</source>
        <translation>Aucune mesure à ajouter : enregistrez-en ou ouvrez-en une d&apos;abord.</translation>
    </message>
    <message>
        <source>Type the parameter&apos;s name first.</source>
        <translation>Tapez d&apos;abord le nom du paramètre.</translation>
    </message>
    <message>
        <source>The series already has a parameter named %1.</source>
        <translation>La série a déjà un paramètre nommé %1.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number.</source>
        <translation>« %1 » n&apos;est pas un nombre.</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Mesure</translation>
    </message>
    <message>
        <source>In fit</source>
        <translation>Dans l&apos;ajustement</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Plage</translation>
    </message>
    <message>
        <source>y = K x^n: n = %1, K = %2</source>
        <translation>y = K x^n : n = %1, K = %2</translation>
    </message>
    <message>
        <source>y = a + b x: slope b = %1, intercept a = %2</source>
        <translation>y = a + b x : pente b = %1, ordonnée à l&apos;origine a = %2</translation>
    </message>
    <message>
        <source>chi2/nu = %1 (%2 points)</source>
        <translation>chi2/nu = %1 (%2 points)</translation>
    </message>
    <message>
        <source>%1 points, without their uncertainties</source>
        <translation>%1 points, sans leurs incertitudes</translation>
    </message>
    <message>
        <source>y = a + b L(x), L the pendulum&apos;s lengthening (x + 11 x^2/192 + ...): slope at zero b = %1, intercept a = %2</source>
        <translation>y = a + b L(x), L l&apos;allongement de la période du pendule (x + 11 x^2/192 + ...) : pente en zéro b = %1, ordonnée à l&apos;origine a = %2</translation>
    </message>
</context>
<context>
    <name>TfrmAngleDisplay</name>
    <message>
        <source>Starting Angle Display</source>
        <translation>Affichage de l&apos;angle de départ</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Starting angle before the run</source>
        <translation>Angle de départ avant la mesure</translation>
    </message>
    <message>
        <source>Run %1 (not saved)</source>
        <translation>Mesure %1 (non enregistrée)</translation>
    </message>
    <message>
        <source>Run not saved</source>
        <translation>Mesure non enregistrée</translation>
    </message>
    <message>
        <source>Save run %1</source>
        <translation>Enregistrer la mesure %1</translation>
    </message>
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
    <message>
        <source>The total time &quot;%1&quot; is not a number of seconds. The next run lasts %2 s.</source>
        <translation>La durée « %1 » n&apos;est pas un nombre de secondes. La prochaine mesure dure %2 s.</translation>
    </message>
    <message>
        <source>Analysis panel</source>
        <translation>Panneau d&apos;analyse</translation>
    </message>
    <message>
        <source>CSV (comma, decimal point)</source>
        <translation>CSV (virgule, point décimal)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edition</translation>
    </message>
    <message>
        <source>Copy &amp;graph</source>
        <translation>Copier le &amp;graphe</translation>
    </message>
    <message>
        <source>Copy &amp;data</source>
        <translation>Copier les &amp;données</translation>
    </message>
    <message>
        <source>&amp;Analysis panel</source>
        <translation>Panneau d&apos;&amp;analyse</translation>
    </message>
    <message>
        <source>&amp;Velocity and acceleration</source>
        <translation>&amp;Vitesse et accélération</translation>
    </message>
    <message>
        <source>&amp;Text size</source>
        <translation>&amp;Taille du texte</translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <translation>&amp;Normale</translation>
    </message>
    <message>
        <source>&amp;Large</source>
        <translation>&amp;Grande</translation>
    </message>
    <message>
        <source>&amp;Very large</source>
        <translation>&amp;Très grande</translation>
    </message>
    <message>
        <source>Angular velocity ω1 (angle 1)</source>
        <translation>Vitesse angulaire ω1 (angle 1)</translation>
    </message>
    <message>
        <source>Angular velocity ω2 (angle 2)</source>
        <translation>Vitesse angulaire ω2 (angle 2)</translation>
    </message>
    <message>
        <source>Angular acceleration α1 (angle 1)</source>
        <translation>Accélération angulaire α1 (angle 1)</translation>
    </message>
    <message>
        <source>Angular acceleration α2 (angle 2)</source>
        <translation>Accélération angulaire α2 (angle 2)</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not an acquisition file: its name does not end in &quot;.vlx&quot;.</source>
        <translation>Le fichier « %1 » n&apos;est pas un fichier d&apos;acquisition : son nom ne se termine pas par « .vlx ».</translation>
    </message>
    <message>
        <source>Run %1</source>
        <translation>Mesure %1</translation>
    </message>
    <message>
        <source>&amp;Calculated quantities…</source>
        <translation>&amp;Grandeurs calculées…</translation>
    </message>
    <message>
        <source>Tabl&amp;e</source>
        <translation>Ta&amp;bleau</translation>
    </message>
    <message>
        <source>Open set-up…</source>
        <translation>Ouvrir une configuration…</translation>
    </message>
    <message>
        <source>Save set-up…</source>
        <translation>Enregistrer la configuration…</translation>
    </message>
    <message>
        <source>Run shown</source>
        <translation>Mesure affichée</translation>
    </message>
    <message>
        <source> angle %1 zero at %2°</source>
        <translation> angle %1 : zéro à %2°</translation>
    </message>
    <message>
        <source>Angle &amp;zero</source>
        <translation>&amp;Zéro des angles</translation>
    </message>
    <message>
        <source>Angle 1</source>
        <translation>Angle 1</translation>
    </message>
    <message>
        <source>Angle 2</source>
        <translation>Angle 2</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>Brut</translation>
    </message>
    <message>
        <source>Zero here</source>
        <translation>Zéro ici</translation>
    </message>
    <message>
        <source>Zero at rest</source>
        <translation>Zéro au repos</translation>
    </message>
    <message>
        <source>The zero of an angle is chosen after the run.</source>
        <translation>Le zéro d&apos;un angle se choisit après l&apos;acquisition.</translation>
    </message>
    <message>
        <source>&quot;Zero here&quot; takes the angle at the first vertical marker: switch the vertical markers on and place it first.</source>
        <translation>« Zéro ici » prend l&apos;angle au premier curseur vertical : activez d&apos;abord les curseurs verticaux et placez-le.</translation>
    </message>
    <message>
        <source>Angle %1 keeps its zero: %2.</source>
        <translation>L&apos;angle %1 garde son zéro : %2.</translation>
    </message>
    <message>
        <source>The text size is used in this session, but it is not kept for the next one.</source>
        <translation>La taille du texte est appliquée pour cette session, mais elle ne sera pas conservée pour la suivante.</translation>
    </message>
    <message>
        <source>Angular velocity ω1</source>
        <translation>Vitesse angulaire ω1</translation>
    </message>
    <message>
        <source>Angular velocity ω2</source>
        <translation>Vitesse angulaire ω2</translation>
    </message>
    <message>
        <source>Angular acceleration α1</source>
        <translation>Accélération angulaire α1</translation>
    </message>
    <message>
        <source>Angular acceleration α2</source>
        <translation>Accélération angulaire α2</translation>
    </message>
    <message>
        <source>&amp;Plot against</source>
        <translation>Tracer en fonction &amp;de</translation>
    </message>
    <message>
        <source>&amp;Time</source>
        <translation>&amp;Temps</translation>
    </message>
    <message>
        <source>C&amp;urves</source>
        <translation>C&amp;ourbes</translation>
    </message>
    <message>
        <source>Angle &amp;1</source>
        <translation>Angle &amp;1</translation>
    </message>
    <message>
        <source>Angle &amp;2</source>
        <translation>Angle &amp;2</translation>
    </message>
    <message>
        <source>&amp;Fitted curves</source>
        <translation>Courbes &amp;ajustées</translation>
    </message>
    <message>
        <source>Print &amp;report…</source>
        <translation>Imprimer un &amp;compte rendu…</translation>
    </message>
    <message>
        <source>The report can be printed once the run has ended.</source>
        <translation>Le compte rendu peut être imprimé une fois l&apos;acquisition terminée.</translation>
    </message>
    <message>
        <source>Print report</source>
        <translation>Imprimer un compte rendu</translation>
    </message>
    <message>
        <source>Title of the report:</source>
        <translation>Titre du compte rendu :</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Date : %1</translation>
    </message>
    <message>
        <source>Run: %1, length %2 s, step %3 ms</source>
        <translation>Acquisition : %1, durée %2 s, pas %3 ms</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>Angle 1 fit</source>
        <translation>Ajustement de l&apos;angle 1</translation>
    </message>
    <message>
        <source>Angle 2 fit</source>
        <translation>Ajustement de l&apos;angle 2</translation>
    </message>
    <message>
        <source>%1 fit</source>
        <translation>Ajustement de %1</translation>
    </message>
</context>
</TS>
