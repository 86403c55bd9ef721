// The three kinds of account offered at "/register", with what each card says and its colours.

export type AccountKind = 'business' | 'supplier' | 'collaborator';

export interface AccountKindCard {
  kind: AccountKind;
  title: string;
  sentence: string;
  points: [string, string, string];
}

export const ACCOUNT_KINDS: readonly AccountKindCard[] = [
  {
    kind: 'business',
    title: 'Negocio',
    sentence: 'Para dueños de colmados, tiendas y comercios que quieren modernizarse.',
    points: ['Punto de venta (POS)', 'Control de inventario', 'Gestión de clientes'],
  },
  {
    kind: 'supplier',
    title: 'Suplidor',
    sentence: 'Para distribuidores y mayoristas que buscan nuevos clientes.',
    points: ['Catálogo digital', 'Gestión de pedidos', 'Rutas de entrega'],
  },
  {
    kind: 'collaborator',
    title: 'Colaborador',
    sentence: 'Para empleados que han sido invitados a un negocio existente.',
    points: ['Acceso por invitación', 'Inscripción rápida', 'Roles asignados'],
  },
];

/** Where "Continuar" leads for the kinds registered on a screen of their own. */
export const CONTINUE_PATHS: Partial<Record<AccountKind, string>> = {
  business: '/register/business',
  supplier: '/register/supplier',
};
