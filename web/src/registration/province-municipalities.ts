// The provinces of the Dominican Republic (and the Distrito Nacional) with their municipalities,
// as business registration offers them. Each municipality list keeps this order in its drop-down.

/** Province name → its municipalities, in drop-down order. */
export const PROVINCE_MUNICIPALITIES: Readonly<Record<string, readonly string[]>> = {
  Azua: [
    'Azua de Compostela',
    'Estebanía',
    'Guayabal',
    'Las Charcas',
    'Las Yayas de Viajama',
    'Padre Las Casas',
    'Peralta',
    'Pueblo Viejo',
    'Sabana Yegua',
    'Tábara Arriba',
  ],
  Baoruco: ['Neiba', 'Galván', 'Los Ríos', 'Tamayo', 'Villa Jaragua'],
  Barahona: [
    'Barahona',
    'Cabral',
    'El Peñón',
    'Enriquillo',
    'Fundación',
    'Jaquimeyes',
    'La Ciénaga',
    'Las Salinas',
    'Paraíso',
    'Polo',
    'Vicente Noble',
  ],
  Dajabón: ['Dajabón', 'El Pino', 'Loma de Cabrera', 'Partido', 'Restauración'],
  'Distrito Nacional': ['Santo Domingo de Guzmán'],
  Duarte: [
    'San Francisco de Macorís',
    'Arenoso',
    'Castillo',
    'Eugenio María de Hostos',
    'Las Guáranas',
    'Pimentel',
    'Villa Riva',
  ],
  'El Seibo': ['El Seibo', 'Miches'],
  'Elías Piña': ['Comendador', 'Bánica', 'El Llano', 'Hondo Valle', 'Juan Santiago', 'Pedro Santana'],
  Espaillat: ['Moca', 'Cayetano Germosén', 'Gaspar Hernández', 'Jamao al Norte'],
  'Hato Mayor': ['Hato Mayor del Rey', 'El Valle', 'Sabana de la Mar'],
  'Hermanas Mirabal': ['Salcedo', 'Tenares', 'Villa Tapia'],
  Independencia: ['Jimaní', 'Cristóbal', 'Duvergé', 'La Descubierta', 'Mella', 'Postrer Río'],
  'La Altagracia': ['Higüey', 'San Rafael del Yuma'],
  'La Romana': ['La Romana', 'Guaymate', 'Villa Hermosa'],
  'La Vega': ['La Concepción de La Vega', 'Constanza', 'Jarabacoa', 'Jima Abajo'],
  'María Trinidad Sánchez': ['Nagua', 'Cabrera', 'El Factor', 'Río San Juan'],
  'Monseñor Nouel': ['Bonao', 'Maimón', 'Piedra Blanca'],
  'Monte Plata': ['Monte Plata', 'Bayaguana', 'Peralvillo', 'Sabana Grande de Boyá', 'Yamasá'],
  Montecristi: [
    'Montecristi',
    'Castañuela',
    'Guayubín',
    'Las Matas de Santa Cruz',
    'Pepillo Salcedo',
    'Villa Vásquez',
  ],
  Pedernales: ['Pedernales', 'Oviedo'],
  Peravia: ['Baní', 'Nizao'],
  'Puerto Plata': [
    'Puerto Plata',
    'Altamira',
    'Guananico',
    'Imbert',
    'Los Hidalgos',
    'Luperón',
    'Sosúa',
    'Villa Isabela',
    'Villa Montellano',
  ],
  Samaná: ['Samaná', 'Las Terrenas', 'Sánchez'],
  'San Cristóbal': [
    'San Cristóbal',
    'Bajos de Haina',
    'Cambita Garabito',
    'Los Cacaos',
    'Sabana Grande de Palenque',
    'San Gregorio de Nigua',
    'Villa Altagracia',
    'Yaguate',
  ],
  'San José de Ocoa': ['San José de Ocoa', 'Rancho Arriba', 'Sabana Larga'],
  'San Juan': [
    'San Juan de la Maguana',
    'Bohechío',
    'El Cercado',
    'Juan de Herrera',
    'Las Matas de Farfán',
    'Vallejuelo',
  ],
  'San Pedro de Macorís': [
    'San Pedro de Macorís',
    'Consuelo',
    'Guayacanes',
    'Quisqueya',
    'Ramón Santana',
    'San José de Los Llanos',
  ],
  Santiago: [
    'Santiago de los Caballeros',
    'Bisonó',
    'Jánico',
    'Licey al Medio',
    'Puñal',
    'Sabana Iglesia',
    'San José de las Matas',
    'Tamboril',
    'Villa González',
  ],
  'Santiago Rodríguez': ['San Ignacio de Sabaneta', 'Los Almácigos', 'Monción'],
  'Santo Domingo': [
    'Santo Domingo Este',
    'Santo Domingo Norte',
    'Santo Domingo Oeste',
    'Boca Chica',
    'Los Alcarrizos',
    'Pedro Brand',
    'San Antonio de Guerra',
  ],
  'Sánchez Ramírez': ['Cotuí', 'Cevicos', 'Fantino', 'La Mata'],
  Valverde: ['Mao', 'Esperanza', 'Laguna Salada'],
};

/**
 * The province drop-down: every province in plain code-point order, not a Spanish collation, so
 * an accented letter sorts after every plain one ("Sánchez Ramírez" after "Santo Domingo").
 */
export function provinceOptions(): string[] {
  // The default sort compares UTF-16 code units: code-point order for these names.
  return Object.keys(PROVINCE_MUNICIPALITIES).sort();
}

/** The municipality drop-down of a province; none while no (known) province is chosen. */
export function municipalitiesOf(province: string): readonly string[] {
  return Object.prototype.hasOwnProperty.call(PROVINCE_MUNICIPALITIES, province)
    ? (PROVINCE_MUNICIPALITIES[province] ?? [])
    : [];
}
